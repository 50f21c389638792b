/*
 * Looks an item up by index in the menu, or without one in the bar.
 */
#include "platform/BarItem.h"

#include "platform/PopupMenu.h"
#include "platform/ToolBar.h"

BarItem& BarItemRef::item() const { return menu_ ? menu_->item(index_) : bar_->item(index_); }
