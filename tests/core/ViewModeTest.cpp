/*
 * Checks how a view mode is found from checked buttons or a shortcut digit, which layout it
 * brings, and how clicks on column headers move the sort mark. The view functions depend on their
 * arguments alone. SortMarks keeps state from click to click, so the order of the steps in its
 * test matters.
 */
#include "core/ViewMode.h"

#include <gtest/gtest.h>

TEST(ViewMode, TheCheckedButtonGivesTheViewAndNoneGivesTheList) {
    struct Case {
        ViewChecks checks;
        ViewMode expected;
    };
    const Case cases[] = {
        {{}, ViewMode::List},
        {{.detail = true}, ViewMode::Detail},
        {{.icon = true}, ViewMode::Icon},
        {{.list = true}, ViewMode::List},
        {{.smallIcons = true}, ViewMode::SmallIcons},
        {{.wideThumbnails = true}, ViewMode::WideThumbnails},
        // Several checked: the later test of Detail, Small icons, Icon, List, Wide wins.
        {{.detail = true, .smallIcons = true}, ViewMode::SmallIcons},
        {{.detail = true, .icon = true, .smallIcons = true}, ViewMode::Icon},
        {{.icon = true, .list = true}, ViewMode::List},
        {{.detail = true, .wideThumbnails = true}, ViewMode::WideThumbnails},
    };
    for (const Case& c : cases) EXPECT_EQ(viewModeOf(c.checks), c.expected) << int(c.expected);
    // Each mode must survive the way to its checks and back, so the two functions have to be
    // changed together.
    for (ViewMode mode : {ViewMode::Detail, ViewMode::Icon, ViewMode::List, ViewMode::SmallIcons,
                          ViewMode::WideThumbnails})
        EXPECT_EQ(viewModeOf(checksOf(mode)), mode) << "codes are the old ones: " << int(mode);
    // The numbers are pinned apart from the names, since the round trip above would still pass
    // after a renumbering.
    EXPECT_EQ(int(ViewMode::WideThumbnails), 6);
    EXPECT_EQ(int(ViewMode::SmallIcons), 4);
}

// Digits are not the codes of the modes: 2 gives SmallIcons, whose code is 4, and 5 gives
// WideThumbnails, whose code is 6. A cast would choose the wrong view, and digits outside 1 to 5
// give no mode.
TEST(ViewMode, DigitsOfTheShortcuts) {
    EXPECT_EQ(viewModeOfDigit(1), ViewMode::List);
    EXPECT_EQ(viewModeOfDigit(2), ViewMode::SmallIcons);
    EXPECT_EQ(viewModeOfDigit(3), ViewMode::Icon);
    EXPECT_EQ(viewModeOfDigit(4), ViewMode::Detail);
    EXPECT_EQ(viewModeOfDigit(5), ViewMode::WideThumbnails);
    EXPECT_FALSE(viewModeOfDigit(0));
    EXPECT_FALSE(viewModeOfDigit(6));
}

TEST(ViewMode, LayoutsGiveSpacingAndNameColumn) {
    EXPECT_EQ(viewLayoutOf(ViewMode::WideThumbnails).spacingX, 200);
    EXPECT_EQ(viewLayoutOf(ViewMode::WideThumbnails).spacingY, 180);
    EXPECT_EQ(viewLayoutOf(ViewMode::SmallIcons).spacingY, 30);
    EXPECT_EQ(viewLayoutOf(ViewMode::SmallIcons).nameColumnWidth, 220);
    EXPECT_EQ(viewLayoutOf(ViewMode::List).nameColumnWidth, 300);
    EXPECT_EQ(viewLayoutOf(ViewMode::Detail).nameColumnWidth, 0) << "the header's cells size the columns";
    // Detail is the one mode with a header, and also the one whose name column width is 0.
    for (ViewMode mode : {ViewMode::Icon, ViewMode::List, ViewMode::SmallIcons, ViewMode::WideThumbnails})
        EXPECT_FALSE(viewLayoutOf(mode).header);
    EXPECT_TRUE(viewLayoutOf(ViewMode::Detail).header);
}

TEST(SortMarks, AClickTurnsItsOwnMarkOverAndClearsTheOthers) {
    SortMarks marks;
    EXPECT_EQ(marks.markOf(SortColumn::Name), SortMarks::ascending) << "as the list starts";
    for (SortColumn other : {SortColumn::Type, SortColumn::Size, SortColumn::Modified})
        EXPECT_EQ(marks.markOf(other), SortMarks::none);

    // Name starts out ascending, so its first click already turns it to descending.
    marks.click(SortColumn::Name);
    EXPECT_EQ(marks.markOf(SortColumn::Name), SortMarks::descending);
    marks.click(SortColumn::Size);
    EXPECT_EQ(marks.markOf(SortColumn::Size), SortMarks::ascending);
    EXPECT_EQ(marks.markOf(SortColumn::Name), SortMarks::none);
    marks.click(SortColumn::Size);
    EXPECT_EQ(marks.markOf(SortColumn::Size), SortMarks::descending);
    // A cleared column does not remember its direction: Name was descending before the click on
    // Size and starts again at ascending.
    marks.click(SortColumn::Name);
    EXPECT_EQ(marks.markOf(SortColumn::Name), SortMarks::ascending) << "from none, ascending";
    EXPECT_EQ(marks.markOf(SortColumn::Size), SortMarks::none);
}
