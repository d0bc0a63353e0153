#include "shell/user_numbers.hpp"

#include <locale>
#include <stdexcept>

#include "common/text_format.hpp"

namespace quorvel {

char UserThousandsSeparator() {
    try {
        const std::locale user("");  // the facet lives as long as its locale
        const auto& punct = std::use_facet<std::numpunct<char>>(user);
        // A locale that names no grouping groups nothing: keep the rules' ",".
        if (punct.grouping().empty() || punct.grouping()[0] <= 0) return ',';
        return punct.thousands_sep();
    } catch (const std::runtime_error&) {
        return ',';  // a locale the environment names but the system lacks
    }
}

std::string UserThousands(std::int64_t value) {
    std::string text = Format("%9.0n", {value});
    const char separator = UserThousandsSeparator();
    if (separator != ',')
        for (char& c : text)
            if (c == ',') c = separator;
    return text;
}

}  // namespace quorvel
