#pragma once
// Fixed-size values packed into a byte string and read back in order, for the records and file pieces
// handed from a writer to the file's writing thread (same process, same byte order).
#include <cstring>
#include <string>

namespace korval::gen::packed {

template <class T> void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T> T get(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

} // namespace korval::gen::packed
