// While it lives, a wrong-kind member reported by bindMember goes to this function (the reader
// adds the file, line and node path). Used by the reader around each member offer; nests.
#pragma once

#include <functional>
#include <string>

namespace engine {

class MemberReport {
public:
    explicit MemberReport(std::function<void(const std::string&)> fn);
    ~MemberReport();
    MemberReport(const MemberReport&) = delete;
    MemberReport& operator=(const MemberReport&) = delete;

    void report(const std::string& message) const { _fn(message); }

private:
    std::function<void(const std::string&)> _fn;
    const MemberReport* _previous;
};

}  // namespace engine
