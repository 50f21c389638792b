#pragma once
#include <atomic>
#include <type_traits>

#include <unknwn.h>

// IUnknown for a COM object of ours that implements the given interfaces:
//   class DropSource final : public ComObject<DropSource, IDropSource> { ... };
// QueryInterface answers IUnknown and each listed interface (not their other bases). A new
// object starts with one reference, which its creator hands on (ComPtr adopts it); the
// last Release deletes it as Derived, so Derived's destructor must be reachable from here
// (`friend ComObject;` when it is private).
template <class Derived, class... Interfaces>
class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "a COM object implements at least one interface");
    static_assert((std::is_base_of_v<IUnknown, Interfaces> && ...), "every interface derives from IUnknown");

public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = interfaceFor<Interfaces...>(iid);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

protected:
    ComObject() = default;
    ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    // Each interface has an IUnknown of its own; the first one's is the object's identity.
    template <class First, class... Rest>
    void* interfaceFor(REFIID iid) {
        if (iid == IID_IUnknown || iid == __uuidof(First)) return static_cast<First*>(this);
        if constexpr (sizeof...(Rest) > 0)
            return interfaceFor<Rest...>(iid);
        else
            return nullptr;
    }

    std::atomic<ULONG> references_{1};
};
