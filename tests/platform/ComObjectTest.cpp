/*
 * Checks the COM plumbing a class gets from ComObject: QueryInterface answers, one IUnknown
 * identity, reference counting and deletion. A probe with two unrelated interfaces starts with one
 * reference, which a ComPtr takes over, and sets a flag in the test when its destructor runs. The
 * tests reach its parts through QueryInterface and read that flag to learn whether the object
 * still lives.
 */
#include "platform/win/ComObject.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <shlobj.h>

#include "platform/win/ComPtr.h"

namespace {
// Two interfaces, each answering with something of its own, so a call through a pointer
// shows which interface the pointer really is; notes its deletion.
class Probe final : public ComObject<Probe, IDropSource, IPersist> {
public:
    explicit Probe(bool& deleted) : deleted_(deleted) {}

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override { return DRAGDROP_S_CANCEL; }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = CLSID_ShellLink;
        return S_OK;
    }

private:
    // The destructor is private, so the probe can't be put on the stack or deleted from outside;
    // the friendship lets the base delete it at the last Release.
    friend ComObject;
    ~Probe() { deleted_ = true; }
    bool& deleted_;
};

// The probe's one reference, taken over.
ComPtr<IDropSource> newProbe(bool& deleted) {
    ComPtr<IDropSource> probe;
    *probe.put() = new Probe(deleted);
    return probe;
}

ComPtr<IUnknown> identityOf(IUnknown* object) {
    ComPtr<IUnknown> identity;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, identity.putVoid()), S_OK);
    return identity;
}
}  // namespace

TEST(ComObject, AnswersIUnknownAndEachInterfaceWithOneIdentity) {
    bool deleted = false;
    const ComPtr<IDropSource> probe = newProbe(deleted);
    const ComPtr<IUnknown> identity = identityOf(probe.get());
    ASSERT_TRUE(identity);

    ComPtr<IDropSource> source;
    ASSERT_EQ(identity->QueryInterface(IID_IDropSource, source.putVoid()), S_OK);
    EXPECT_EQ(source.get(), probe.get());
    EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_CANCEL);
    EXPECT_EQ(identityOf(source.get()).get(), identity.get());

    ComPtr<IPersist> persist;
    ASSERT_EQ(probe->QueryInterface(IID_IPersist, persist.putVoid()), S_OK);
    CLSID id{};
    ASSERT_EQ(persist->GetClassID(&id), S_OK);
    EXPECT_TRUE(IsEqualCLSID(id, CLSID_ShellLink)) << "the pointer is the IPersist part, not another";
    EXPECT_EQ(identityOf(persist.get()).get(), identity.get());

    // What it does not implement, including its interfaces' other bases.
    for (const IID& iid : {IID_IDropTarget, IID_IDataObject, IID_IShellLinkW}) {
        // Starts non-null, so the null check below proves that a refusal clears the out pointer
        // rather than leaving it alone.
        void* object = &deleted;
        EXPECT_EQ(probe->QueryInterface(iid, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(probe->QueryInterface(IID_IPersist, nullptr), E_POINTER);
    EXPECT_FALSE(deleted);
}

TEST(ComObject, CountsReferencesAndIsDeletedAtTheLastRelease) {
    bool deleted = false;
    ComPtr<IDropSource> probe = newProbe(deleted);
    IDropSource* raw = probe.get();
    // The creation reference and this one make 2. QueryInterface adds a third and the next AddRef
    // gives 4; the two Releases then leave just the references held by probe and persist.
    EXPECT_EQ(raw->AddRef(), 2u);
    ComPtr<IPersist> persist;
    ASSERT_EQ(raw->QueryInterface(IID_IPersist, persist.putVoid()), S_OK);
    EXPECT_EQ(raw->AddRef(), 4u) << "QueryInterface takes a reference";
    EXPECT_EQ(raw->Release(), 3u);
    EXPECT_EQ(raw->Release(), 2u);

    probe = {};
    EXPECT_FALSE(deleted) << "the IPersist reference still holds it";
    persist = {};
    EXPECT_TRUE(deleted);
}
