/*
 * Collects characters until a newline or a flush, then swaps the text and passes the line on.
 */
#include "autoplay/Transcript.h"

namespace autoplay {

Transcript::int_type Transcript::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_.push_back(traits_type::to_char_type(c));
    if (line_.back() == '\n') WriteLine();
    return c;
}

int Transcript::sync() {
    if (!line_.empty()) WriteLine();
    out_.flush();
    return 0;
}

void Transcript::WriteLine() {
    // An empty from_ would match everywhere and never end; resuming past to_ keeps inserted text
    // from being replaced again.
    if (!from_.empty())
        for (size_t at = line_.find(from_); at != std::string::npos; at = line_.find(from_, at + to_.size()))
            line_.replace(at, from_.size(), to_);
    out_ << line_;
    line_.clear();
}

}  // namespace autoplay
