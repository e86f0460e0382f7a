// The last layer of every plug-in filter class: how the object destroys itself. CFilterImpl has
// no C++ virtual destructor (its table is fixed), so Release and slot 0 must name the most
// derived class themselves.
#pragma once

#include <new>

namespace orv::plugins {

template <class Filter>
class Owned final : public Filter {
public:
    using Filter::Filter;

    void* DeletingDestructor(unsigned int flags) override {
        this->~Owned();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    void Release() override { delete this; }

    // A new object, or null when memory is short.
    template <class... Args>
    static Owned* New(Args&&... args) {
        return new (std::nothrow) Owned(static_cast<Args&&>(args)...);
    }
};

}  // namespace orv::plugins
