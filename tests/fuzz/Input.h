#pragma once

// Reads a fuzz input as a series of numbers; past its end, zeros.

#include <cstddef>
#include <cstdint>

namespace twolink::fuzz {

class TInput
{
public:
    TInput(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size)
    {
    }
    bool More() const { return at_ < size_; }
    // n bytes, little-endian.
    std::uint64_t Bytes(int n)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t(at_ < size_ ? data_[at_++] : 0) << (8 * i);
        return v;
    }
    std::uint32_t Byte() { return static_cast<std::uint32_t>(Bytes(1)); }
    // Below `below` (0 when it is 0), from two bytes.
    std::uint32_t Number(std::uint32_t below)
    {
        return below == 0 ? 0 : static_cast<std::uint32_t>(Bytes(2)) % below;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace twolink::fuzz
