/*
 * Fetches the referenced item from its menu, or else its bar.
 */
#include "platform/controls/BarItem.h"

#include "platform/controls/PopupMenu.h"
#include "platform/controls/ToolBar.h"

BarItem& BarItemRef::item() const { return menu_ ? menu_->item(index_) : bar_->item(index_); }
