#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Runs the writer in that many child processes at once, each given its number and returning how many of its changes
// failed, and expects every one of them to have reported none.
template <class Writer>
void expectWritersInProcessesSucceed(int writers, Writer writer) {
    std::vector<pid_t> children;
    for (int number = 0; number < writers; ++number) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(writer(number) == 0 ? 0 : 1);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a change reported a failure";
    }
}
