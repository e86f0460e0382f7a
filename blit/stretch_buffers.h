// Scratch arrays of the stretch code: sized in 64 bits, checked against the allocation limit,
// released when the scope ends. A failed allocation leaves the array null.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include "surface/surface_size.h"

namespace orv {

template <class T>
class ScratchArray {
public:
    explicit ScratchArray(int64_t count) {
        const int64_t bytes = count * static_cast<int64_t>(sizeof(T));
        if (count > 0 && FitsAllocation(bytes)) data_ = static_cast<T*>(malloc(static_cast<size_t>(bytes)));
    }
    ~ScratchArray() { free(data_); }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T* get() const { return data_; }
    T& operator[](int64_t i) const { return data_[i]; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    T* data_ = nullptr;
};

}  // namespace orv
