#pragma once
// The autoplay run's standard output: every line passes through, with one
// text (the scratch data folder's path, different in every run) written as a
// fixed word, so two runs with the same seed print the same bytes.
#include <ostream>
#include <streambuf>
#include <string>

namespace autoplay {

class Transcript : public std::streambuf {
public:
    Transcript(std::ostream& out, std::string from, std::string to)
        : out_(out), from_(std::move(from)), to_(std::move(to)) {}
    ~Transcript() override { sync(); }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void WriteLine();
    std::ostream& out_;
    std::string from_, to_, line_;
};

}  // namespace autoplay
