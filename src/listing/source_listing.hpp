// The listing writer: the SCASM source of an opened model, built whole in
// memory and put in place only when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/model_session.hpp"
#include "listing/listing_request.hpp"

namespace quorvel {

struct ListingText {
    enum class Outcome : std::uint8_t {
        Complete,          // the whole listing
        StoppedAtEndWord,  // an unknown last word: the listing ends after it, with "EndA" (a warning was shown)
        Failed,            // a message has been shown; the text must not be used
    };
    Outcome outcome = Outcome::Failed;
    std::string text;
    // Not empty when the listing will not assemble back to the model's code
    // unchanged: the first place, named, and how many more there are.
    std::string warning;
};

// The listing of the model whose whole file is `file`, in memory. Messages
// (unknown codes, a block that runs past the file) go through ui.
ListingText BuildSourceListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui);

// Takes the listing's text a piece at a time as it is built; false when it
// cannot take it (the listing then fails without a message of its own).
using ListingSink = std::function<bool(std::string_view)>;

// The same, handing the text to sink in pieces instead of holding it all:
// the result's text is empty. A Failed result may follow pieces already
// handed over; the sink's owner drops them.
ListingText BuildSourceListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui,
                               const ListingSink& sink);

// Where the listing writes an instruction as a statement: its offset and the
// line (counted from 1) that holds its keyword, after any comment over it.
struct ListingLine {
    std::int64_t offset = 0;
    std::int64_t line = 0;
};

// The lines of every instruction the listing writes as a statement, in
// ascending offset, found by writing the listing and keeping only its line
// count. Empty when the listing fails.
std::vector<ListingLine> ListingLinesOf(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui);

// The whole save: the listing of `file` (the model's bytes as read when it
// was opened), written to a temporary file that takes sourcePath's place
// only when complete. Whether an existing file may be replaced is the
// caller's question; a sourcePath that is the model itself is refused.
ListingStatus WriteSourceListing(const ModelSession& s, const ListingRequest& r, Bytes file, UiPort& ui);

// The same for a session whose model is read again from r.modelPath.
ListingStatus WriteSourceListing(const ModelSession& s, const ListingRequest& r, UiPort& ui);

inline constexpr const char* kListingOverModelText = "The listing cannot be written over the model it is made from: ";
inline constexpr const char* kSavingSourceText = "Saving Source File";
inline constexpr const char* kSourceSavedText = "New Source File Saved";
inline constexpr const char* kUsingNewSourceText = "Using Newly Saved Source File";
inline constexpr const char* kUsingPreviousSourceText = " Using previously saved source file";

}  // namespace quorvel
