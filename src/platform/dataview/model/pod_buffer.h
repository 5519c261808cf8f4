#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace fv {

// A growable array of plain values (trivially copyable) held with malloc and realloc, so that
// a large one grows in place where the allocator can (glibc moves a large block by remapping
// its pages): growing never holds an old and a new copy of a column at once, and capacity not
// yet written is not resident. Out of memory throws std::bad_alloc.
template <typename T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer &other) { append(other.m_data, other.m_size); }
    PodBuffer &operator=(const PodBuffer &other) {
        if (this != &other) {
            m_size = 0;
            append(other.m_data, other.m_size);
        }
        return *this;
    }
    PodBuffer(PodBuffer &&other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    PodBuffer &operator=(PodBuffer &&other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }
    ~PodBuffer() { std::free(m_data); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }

    void push_back(const T &value) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    // Appends count values from values (which must not point into this buffer).
    void append(const T *values, std::size_t count) {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        if (count > 0)
            std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    void insert(std::size_t at, const T &value) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        std::memmove(m_data + at + 1, m_data + at, (m_size - at) * sizeof(T));
        m_data[at] = value;
        ++m_size;
    }
    // Grows with zero values, or drops the values from count on.
    void resize(std::size_t count) {
        if (count > m_capacity)
            reallocate(count);
        if (count > m_size)
            std::memset(static_cast<void *>(m_data + m_size), 0, (count - m_size) * sizeof(T));
        m_size = count;
    }
    void shrinkToFit() {
        if (m_size < m_capacity)
            reallocate(m_size);
    }
    // Empties the buffer and gives its memory back.
    void release() {
        std::free(std::exchange(m_data, nullptr));
        m_size = m_capacity = 0;
    }

  private:
    void grow(std::size_t needed) {
        reallocate(std::max({needed, m_capacity + m_capacity / 2, std::size_t(16)}));
    }
    void reallocate(std::size_t capacity) {
        if (capacity == 0) {
            release();
            return;
        }
        void *p = std::realloc(m_data, capacity * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        m_data = static_cast<T *>(p);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

}  // namespace fv
