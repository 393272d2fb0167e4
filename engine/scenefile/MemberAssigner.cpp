/*
 * Builds the message for a member whose node has the wrong type and picks where it goes. Live
 * MemberReport objects form a stack per thread, linked through _previous: the innermost one gets
 * the message, and with none alive it goes to the log.
 */
#include "engine/scenefile/MemberAssigner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/scenefile/MemberReport.h"

namespace engine {

namespace {
thread_local const MemberReport* t_report = nullptr;
}  // namespace

MemberReport::MemberReport(std::function<void(const std::string&)> fn) : _fn(std::move(fn)), _previous(t_report) {
    t_report = this;
}

// Reports must end in the reverse order of their creation, on the thread that made them, or
// t_report is left pointing at the wrong one.
MemberReport::~MemberReport() { t_report = _previous; }

namespace scenefile_detail {

std::string typeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : type.name();
    if (n.rfind("engine::", 0) == 0) n.erase(0, 8);
    return n;
}

void reportWrongMemberKind(const std::string& name, const Node* node, const std::type_info& expected) {
    std::string msg = "member \"" + name + "\": the node is " + (node ? typeName(typeid(*node)) : "null") +
                      ", the owner takes " + typeName(expected);
    if (t_report) {
        t_report->report(msg);
    } else {
        logLine(msg);
    }
}

}  // namespace scenefile_detail

}  // namespace engine
