// Standard output sent to /dev/null for a while: the preparation tools trace
// every step they take there.
#pragma once

namespace sample_db {

class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_ = -1;
};

}  // namespace sample_db
