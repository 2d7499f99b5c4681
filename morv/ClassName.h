#pragma once

// A class's identity at run time: its full dotted name, "morv.chips.Chip" for
// morv::chips::Chip, used as the key of objects stored by class.

#include <string>
#include <typeinfo>

namespace morv {

std::string className(const std::type_info& type);

template <class T>
std::string className() {
    return className(typeid(T));
}

// The dynamic class of a polymorphic object.
template <class T>
std::string classNameOf(const T& object) {
    return className(typeid(object));
}

} // namespace morv
