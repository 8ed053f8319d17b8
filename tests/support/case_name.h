#pragma once
// Names for the cases of parameterised suites, so that a failure (and
// CTest's list of tests) says which case it was rather than a byte dump.

#include <cctype>
#include <sstream>
#include <string>

namespace vdtest {

// The parts written one after another with '_' between them; every
// character that may not stand in a test name becomes '_' too.
template <class... Parts>
std::string caseName(const Parts&... parts) {
    std::ostringstream os;
    bool first = true;
    ((os << (first ? "" : "_") << parts, first = false), ...);
    std::string name = os.str();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name.empty() ? std::string("empty") : name;
}

}  // namespace vdtest
