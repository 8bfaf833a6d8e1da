// vantaro-sim (or another of the built tools) as a child process of a test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testpc {

// The build directory with the tools: $VANTARO_BINARY_DIR, else the one
// the tests were built in.
std::string binaryDir();

// vantaro-sim as a child process with its device path read from stdout.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> options);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // "" when it announced none within 5 s.
    const std::string& device() const { return device_; }
    // Ends it as a user would (SIGTERM); its exit status.
    int stop();
    // Waits for it to end by itself, at most `limit_ms`; its exit status,
    // or -1 when it had not ended (it is then stopped).
    int wait(int limit_ms);

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string device_;
};

}  // namespace testpc
