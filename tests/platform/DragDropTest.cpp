/*
 * Tests file drag and drop from both ends: the choice of effect, a drop target fed with hand-made
 * data objects, the shell's data object for given paths, and a real OLE drag onto the fixture's
 * window. The drop target is mostly driven through its COM methods in OLE's order: DragEnter,
 * DragOver, then DragLeave or Drop. Its callbacks supply the folder under a point and count
 * reported drops. The effect argument goes in as what the source allows and comes out as what is
 * offered or done, so it is set anew before a call.
 */
#include "platform/shell/DragDrop.h"

#include <cstring>

#include <gtest/gtest.h>
#include <shlobj.h>

#include "FileTestSupport.h"

using namespace filetest;

namespace {
constexpr DWORD anyEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// A data object as another program hands it over: fixed formats, each in global memory.
class TestDataObject final : public IDataObject {
public:
    explicit TestDataObject(ClipboardContent formats) : formats_(std::move(formats)) {}

    // Adds no reference for the pointer it hands out, which fits an object whose count is not
    // real.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = (iid == IID_IUnknown || iid == IID_IDataObject) ? static_cast<IDataObject*>(this) : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // A constant non-zero count: nothing is deleted here, so the object has to outlive whoever
    // holds a pointer to it.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Hands out a fresh copy per request. The cleared medium has a null pUnkForRelease, so the
    // receiver owns the block and ReleaseStgMedium frees it.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        const auto* bytes = find(*format);
        if (!bytes) return DV_E_FORMATETC;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
        std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
        GlobalUnlock(block);
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override { return find(*format) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // Cleared although the call fails, so that a caller cannot follow a stale device pointer.
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    const std::string* find(const FORMATETC& format) const {
        // tymed is a bit mask: a request for TYMED_HGLOBAL | TYMED_ISTREAM matches, one for
        // TYMED_ISTREAM alone does not. The pointer returned leads into formats_ and lasts as long
        // as this object.
        if (!(format.tymed & TYMED_HGLOBAL)) return nullptr;
        for (const auto& [id, bytes] : formats_)
            if (id == format.cfFormat) return &bytes;
        return nullptr;
    }
    ClipboardContent formats_;
};

class DragDropTest : public FileFixture {};
}  // namespace

// --- the drop effect ---

TEST(DropEffect, FollowsTheKeysWithinWhatTheSourceAllows) {
    // Without modifiers a drag moves within a volume and copies to another; Ctrl copies, Shift
    // moves, and Alt or Ctrl+Shift links. With Ctrl and move | link allowed, the wanted copy is
    // missing, so the first allowed of copy, move, link is taken: move.
    constexpr DWORD copy = DROPEFFECT_COPY, move = DROPEFFECT_MOVE, link = DROPEFFECT_LINK, none = DROPEFFECT_NONE;
    const struct {
        DWORD keys, allowed;
        bool sameVolume;
        DWORD expected;
    } cases[] = {
        {0, anyEffect, true, move},
        {0, anyEffect, false, copy},
        {MK_LBUTTON, anyEffect, true, move},  // the buttons are no modifiers
        {MK_RBUTTON | MK_CONTROL, anyEffect, true, copy},
        {MK_CONTROL, anyEffect, true, copy},
        {MK_SHIFT, anyEffect, false, move},
        {MK_CONTROL | MK_SHIFT, anyEffect, false, link},
        {MK_ALT, anyEffect, true, link},
        {MK_ALT | MK_CONTROL, anyEffect, false, link},
        {MK_ALT | MK_SHIFT, anyEffect, true, link},
        // What the source does not allow falls back to copy, move, link in that order.
        {0, copy | link, true, copy},
        {0, move | link, false, move},
        {MK_CONTROL, move | link, true, move},
        {MK_SHIFT, copy | link, true, copy},
        {MK_ALT, copy | move, true, copy},
        {MK_ALT, move, true, move},
        {MK_CONTROL, link, false, link},
        {0, none, true, none},
        {MK_ALT, none, false, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDropEffect(c.keys, c.allowed, c.sameVolume), c.expected)
            << "keys " << c.keys << ", allowed " << c.allowed << ", same volume " << c.sameVolume;
}

// --- the drop target, the shell's data object, dragging out ---

TEST_F(DragDropTest, TheDropTargetOffersWhatTheKeysTheFolderAndTheDataAllow) {
    const std::wstring file = folder.writeFile(L"src\\a.txt", "a");
    const std::wstring target = folder.makeFolder(L"dst");
    // A drive the temporary folder is not on, whether or not it exists.
    const std::wstring otherDrive = std::wstring(1, folder.path()[0] == L'Q' ? L'R' : L'Q') + L":\\folder";
    TestDataObject files({{CF_HDROP, dropFilesBytes({file})}});
    TestDataObject text({{CF_UNICODETEXT, bytesOf(file)}});
    // The target's callback captures this by reference, so assigning it between calls changes what
    // lies under the pointer.
    std::wstring folderThere;
    int dropped = 0;
    const auto dropTarget = FileDropTarget::create(owner(), [&](POINT) { return folderThere; }, [&] { ++dropped; });

    const struct {
        const char* what;
        IDataObject* data;
        DWORD keys, allowed;
        std::wstring folder;
        DWORD expected;
    } cases[] = {
        {"same volume", &files, MK_LBUTTON, anyEffect, target, DROPEFFECT_MOVE},
        {"other volume", &files, MK_LBUTTON, anyEffect, otherDrive, DROPEFFECT_COPY},
        {"Ctrl", &files, MK_LBUTTON | MK_CONTROL, anyEffect, target, DROPEFFECT_COPY},
        {"Alt", &files, MK_LBUTTON | MK_ALT, anyEffect, otherDrive, DROPEFFECT_LINK},
        {"copy allowed only", &files, MK_LBUTTON, DROPEFFECT_COPY, target, DROPEFFECT_COPY},
        {"no folder there", &files, MK_LBUTTON, anyEffect, L"", DROPEFFECT_NONE},
        {"no files", &text, MK_LBUTTON | MK_CONTROL, anyEffect, target, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folderThere = c.folder;
        // Without this reset before the calls below, a former answer would pass for the set of
        // effects the source allows.
        DWORD effect = c.allowed;
        ASSERT_EQ(dropTarget->DragEnter(c.data, c.keys, POINTL{10, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.expected);
        // Over a place that takes nothing, and back.
        folderThere.clear();
        effect = c.allowed;
        ASSERT_EQ(dropTarget->DragOver(c.keys, POINTL{20, 20}, &effect), S_OK);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
        folderThere = c.folder;
        effect = c.allowed;
        ASSERT_EQ(dropTarget->DragOver(c.keys, POINTL{30, 30}, &effect), S_OK);
        EXPECT_EQ(effect, c.expected);
        // Once left, the drag is over.
        ASSERT_EQ(dropTarget->DragLeave(), S_OK);
        // DragOver gets no data object and depends on what DragEnter was given. After DragLeave
        // that no longer counts, so even a folder that takes files gets no effect.
        effect = c.allowed;
        ASSERT_EQ(dropTarget->DragOver(c.keys, POINTL{30, 30}, &effect), S_OK);
        EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    }
    // Hovering and leaving must neither report a drop nor put anything into the folder.
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(namesIn(target), Paths{});
}

TEST_F(DragDropTest, ADropOnTheTargetDoesTheWorkAndReports) {
    const struct {
        DWORD keys;
        DWORD effect;
        Paths made;
        bool sourceStays;
    } cases[] = {
        {MK_CONTROL, DROPEFFECT_COPY, {L"R&D 😀.txt"}, true},
        {0, DROPEFFECT_MOVE, {L"R&D 😀.txt"}, false},
        {MK_ALT, DROPEFFECT_LINK, {L"R&D 😀 - Shortcut.lnk"}, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        // Folders of their own per round, src0 and dst0, then src1 and dst1, keep one effect's
        // results out of the next. The increment stands in the second declarator, which is
        // initialized after the first, so both names get the same number.
        const std::wstring src = L"src" + std::to_wstring(round), dst = L"dst" + std::to_wstring(round++);
        const std::wstring file = folder.writeFile(src + L"\\R&D 😀.txt", "x");
        const std::wstring target = folder.makeFolder(dst);
        std::vector<POINT> asked;
        int dropped = 0;
        const auto dropTarget = FileDropTarget::create(
            owner(),
            [&](POINT at) {
                asked.push_back(at);
                return target;
            },
            [&] { ++dropped; });
        TestDataObject data({{CF_HDROP, dropFilesBytes({file})}});
        DWORD effect = anyEffect;
        // The left button is down while dragging and up at the drop, hence the different key
        // states.
        ASSERT_EQ(dropTarget->DragEnter(&data, c.keys | MK_LBUTTON, POINTL{5, 6}, &effect), S_OK);
        effect = anyEffect;
        // The drop point differs from the entry point, so the last point asked about has to be (7,
        // 8); a target that kept the folder from DragEnter would end with (5, 6).
        ASSERT_EQ(dropTarget->Drop(&data, c.keys, POINTL{7, 8}, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(dropped, 1);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().x, 7);
        EXPECT_EQ(asked.back().y, 8);
        EXPECT_EQ(namesIn(target), c.made);
        EXPECT_EQ(folder.exists(src + L"\\R&D 😀.txt"), c.sourceStays);
    }
}

TEST_F(DragDropTest, ADropThatDoesNothingReportsNoEffect) {
    const std::wstring file = folder.writeFile(L"here\\a.txt", "a");
    const std::wstring here = folder / L"here";
    int dropped = 0;
    const auto dropTarget = FileDropTarget::create(owner(), [&](POINT) { return here; }, [&] { ++dropped; });
    TestDataObject files({{CF_HDROP, dropFilesBytes({file})}});
    TestDataObject text({{CF_UNICODETEXT, bytesOf(file)}});
    DWORD effect = anyEffect;
    // No DragEnter comes first, so Drop has to judge the data object it is handed by itself.
    ASSERT_EQ(dropTarget->Drop(&text, MK_CONTROL, POINTL{1, 1}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(dropped, 0) << "text is no drop at all";
    effect = anyEffect;
    // No modifier within one volume means a move, and the file already lies in that folder, so
    // there is nothing to do.
    ASSERT_EQ(dropTarget->Drop(&files, 0, POINTL{1, 1}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "a move into the files' own folder";
    EXPECT_EQ(namesIn(here), Paths{L"a.txt"});
}

TEST_F(DragDropTest, TheShellDataObjectOfFilesHoldsThem) {
    const Paths paths = {folder.writeFile(L"src\\R&D 100% 한 😀.txt", "x"), folder.makeFolder(L"src\\폴더")};
    const ComPtr<IDataObject> data = shellDataObjectOf(paths);
    ASSERT_TRUE(data);
    // The paths come back whole and in the same order, a folder among them.
    EXPECT_EQ(filesOf(data.get()), paths);
    // The shell builds such an object from the children of one parent folder. Two parents, a
    // missing item or an empty list give an empty pointer.
    EXPECT_FALSE(shellDataObjectOf({paths[0], folder.writeFile(L"elsewhere\\b.txt", "b")})) << "two folders";
    EXPECT_FALSE(shellDataObjectOf({folder / L"src\\missing.txt"}));
    EXPECT_FALSE(shellDataObjectOf({}));
    EXPECT_TRUE(filesOf(nullptr).empty());
}

TEST_F(DragDropTest, FilesDraggedOutDropOnTheWindowUnderThePointer) {
    const std::wstring file = folder.writeFile(L"src\\dragged 한.txt", "d");
    const std::wstring target = folder.makeFolder(L"dst");
    int dropped = 0;
    const auto dropTarget = FileDropTarget::create(owner(), [&](POINT) { return target; }, [&] { ++dropped; });
    // OLE looks for the target in the window under the pointer, so the window must be on screen
    // and the pointer over it. The middle of an edge pair such as 100 and 300 is 200.
    ShowWindow(owner(), SW_SHOWNORMAL);
    UpdateWindow(owner());
    RECT r;
    GetWindowRect(owner(), &r);
    ASSERT_TRUE(SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    ASSERT_EQ(RegisterDragDrop(owner(), dropTarget.get()), S_OK);
    // No mouse button is down, so the drag ends at once with a drop where the pointer is.
    const DWORD effect = dragFilesOut({file});
    // The registration holds its own reference to the target, whose callbacks capture this test's
    // locals, so it ends before they and the window go.
    RevokeDragDrop(owner());
    // Both folders are on the temporary folder's volume and no modifier is held, so the default is
    // a move.
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(namesIn(target), Paths{L"dragged 한.txt"});
    EXPECT_FALSE(folder.exists(L"src\\dragged 한.txt"));
}
