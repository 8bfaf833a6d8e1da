// The catalogue of texts, every entry of every language held against the
// list of ids (texts/text_fields.def): the same conversions as the Spanish
// text, in the same order; every line within its field once formatted with
// the widest values its conversions take; only code page 437 glyphs; the
// counting texts with as many forms as the language has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "texts/catalogue.h"

namespace {

using catalogue::Field;
using catalogue::Language;

struct Conversion {
    std::string directive;  // "%-55s", "%04X"
    char type;         // 'd', 's', ...
    int length;        // 0, 1 ("l") or 2 ("ll")
    std::size_t at, end;
};

// The conversions of a printf format, in order; false when one is not of
// the shapes the catalogue allows (no '*', no %n).
bool conversionsOf(const std::string& format, std::vector<Conversion>& out) {
    out.clear();
    for (std::size_t i = 0; i < format.size(); i++) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            i++;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j])) j++;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) j++;
        if (j < format.size() && format[j] == '.') {
            j++;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) j++;
        }
        int length = 0;
        while (j < format.size() && format[j] == 'l') length++, j++;
        if (j >= format.size() || !std::strchr("diuxXcsf", format[j])) return false;
        out.push_back({format.substr(i, j + 1 - i), format[j], length, i, j + 1});
        i = j;
    }
    return true;
}

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t bar; (bar = text.find(at, from)) != std::string::npos; from = bar + 1)
        parts.push_back(text.substr(from, bar - from));
    parts.push_back(text.substr(from));
    return parts;
}

int widestLine(const std::string& text) {
    int widest = 0;
    for (const std::string& line : split(text, '\n')) widest = std::max(widest, static_cast<int>(line.size()));
    return widest;
}

std::string widestText(Language language, TextId id);

// A sample value as a conversion shows it: "#TX_ID" the text of that id at
// its widest, "#TX_PREFIX*" the widest of those whose names begin so.
std::string sample(Language language, const std::string& token) {
    if (token.empty() || token[0] != '#') return token;
    const bool prefix = token.back() == '*';
    const std::string name = token.substr(1, token.size() - 1 - (prefix ? 1 : 0));
    std::string widest;
    bool found = false;
    for (int id = 0; id < TEXT_COUNT; id++) {
        const std::string candidate = catalogue::fieldOf(static_cast<TextId>(id)).name;
        if (prefix ? candidate.rfind(name, 0) != 0 : candidate != name) continue;
        found = true;
        const std::string text = widestText(language, static_cast<TextId>(id));
        if (widestLine(text) > widestLine(widest)) widest = text;
    }
    EXPECT_TRUE(found) << "no text " << token;
    return widest;
}

std::string formatWith(Language language, const std::string& format, const std::vector<std::string>& samples) {
    std::vector<Conversion> conversions;
    EXPECT_TRUE(conversionsOf(format, conversions)) << format;
    std::string out;
    std::size_t from = 0;
    for (std::size_t k = 0; k < conversions.size(); k++) {
        const Conversion& c = conversions[k];
        out += format.substr(from, c.at - from);
        from = c.end;
        const std::string value = k < samples.size() ? sample(language, samples[k]) : "";
        char shown[600];
        if (c.type == 's')
            std::snprintf(shown, sizeof shown, c.directive.c_str(), value.c_str());
        else if (c.type == 'f')
            std::snprintf(shown, sizeof shown, c.directive.c_str(), std::strtod(value.c_str(), nullptr));
        else if (c.type == 'c')
            std::snprintf(shown, sizeof shown, c.directive.c_str(), value.empty() ? 'W' : value[0]);
        else if (c.length == 0)
            std::snprintf(shown, sizeof shown, c.directive.c_str(), static_cast<int>(std::strtoll(value.c_str(), nullptr, 0)));
        else
            std::snprintf(shown, sizeof shown, c.directive.c_str(), static_cast<long>(std::strtoll(value.c_str(), nullptr, 0)));
        out += shown;
    }
    out += format.substr(from);
    // What is left of "%%" shows as one.
    for (std::size_t at = 0; (at = out.find("%%", at)) != std::string::npos; at++) out.erase(at, 1);
    return out;
}

std::vector<std::string> samplesOf(TextId id) {
    const std::string widest = catalogue::fieldOf(id).widest;
    return widest.empty() ? std::vector<std::string>{} : split(widest, '|');
}

// A counting text's form with its count (the first "%d") put in, as
// agreeing() does: `count` the number, "" to leave it out.
std::string withCount(const std::string& form, const std::string& count) {
    const std::size_t at = form.find("%d");
    return at == std::string::npos ? form : form.substr(0, at) + count + form.substr(at + 2);
}
std::string withoutCount(const std::string& form) { return withCount(form, ""); }

// The text as it shows at its widest: a counting text's widest form.
std::string widestText(Language language, TextId id) {
    const Field& field = catalogue::fieldOf(id);
    const std::string text = catalogue::textIn(language, id);
    if (field.kind == catalogue::PLAIN) return text;
    if (field.kind == catalogue::FORMAT) return formatWith(language, text, samplesOf(id));
    const std::vector<std::string> samples = samplesOf(id);
    const std::vector<std::string> others(samples.begin() + (samples.empty() ? 0 : 1), samples.end());
    std::string widest;
    for (const std::string& form : split(text, '|')) {
        const std::string shown = formatWith(language, withCount(form, samples.empty() ? "" : samples[0]), others);
        if (widestLine(shown) > widestLine(widest)) widest = shown;
    }
    return widest;
}

std::string conversionsText(const std::string& format) {
    std::vector<Conversion> conversions;
    conversionsOf(format, conversions);
    std::string out;
    for (const Conversion& c : conversions) out += c.directive;
    return out;
}

// Every language the catalogue has: a new one is measured as it is added.
std::vector<Language> allLanguages() {
    std::vector<Language> all;
    for (int l = 0; l < catalogue::LANGUAGE_COUNT; l++) all.push_back(static_cast<Language>(l));
    return all;
}
const std::vector<Language> LANGUAGES = allLanguages();

TEST(Catalogue, EveryLanguageHasTheConversionsOfTheSpanishText) {
    for (Language language : LANGUAGES) {
        SCOPED_TRACE(catalogue::codeOf(language));
        for (int i = 0; i < TEXT_COUNT; i++) {
            const TextId id = static_cast<TextId>(i);
            const Field& field = catalogue::fieldOf(id);
            SCOPED_TRACE(field.name);
            const std::string text = catalogue::textIn(language, id);
            const std::string spanish = catalogue::textIn(catalogue::SPANISH, id);
            std::vector<Conversion> conversions;
            if (field.kind == catalogue::PLAIN) continue;
            if (field.kind == catalogue::COUNTING) {
                const std::vector<std::string> forms = split(text, '|');
                EXPECT_EQ(static_cast<int>(forms.size()), catalogue::formsOf(language)) << text;
                // Behind the count (its first "%d", or the number written
                // out), the conversions of the Spanish forms, which the
                // caller formats.
                const std::string others = conversionsText(withoutCount(split(spanish, '|').front()));
                for (const std::string& form : forms) {
                    ASSERT_TRUE(conversionsOf(form, conversions)) << form;
                    EXPECT_EQ(conversionsText(withoutCount(form)), others) << form;
                }
                std::vector<Conversion> rest;
                conversionsOf(withoutCount(split(spanish, '|').front()), rest);
                EXPECT_EQ(samplesOf(id).size(), 1 + rest.size()) << "the count's widest value, then the others'";
                continue;
            }
            ASSERT_TRUE(conversionsOf(text, conversions)) << text;
            EXPECT_EQ(conversionsText(text), conversionsText(spanish)) << text;
            // One value for each conversion; a text with none is shown as
            // it stands, so it has no '%' at all.
            EXPECT_EQ(conversions.size(), samplesOf(id).size()) << text;
            if (conversions.empty()) {
                EXPECT_EQ(text.find('%'), std::string::npos) << text;
            }
        }
    }
}

TEST(Catalogue, EveryTextFitsItsFieldAtItsWidestTable) {
    for (Language language : LANGUAGES) {
        for (int i = 0; i < TEXT_COUNT; i++) {
            const TextId id = static_cast<TextId>(i);
            const Field& field = catalogue::fieldOf(id);
            const std::string shown = widestText(language, id);
            EXPECT_LE(widestLine(shown), field.width)
                << field.name << " in " << catalogue::codeOf(language) << ", field " << field.width << ": " << shown;
        }
    }
}

// Code page 437 as the screens draw it: printable glyphs and line feeds,
// and nothing that looks like UTF-8 typed into the source by mistake
// (a lead byte and its continuation would draw as a box corner and a
// letter).
TEST(Catalogue, EveryTextIsCodePage437Glyphs) {
    for (Language language : LANGUAGES) {
        for (int i = 0; i < TEXT_COUNT; i++) {
            const TextId id = static_cast<TextId>(i);
            const unsigned char* text = reinterpret_cast<const unsigned char*>(catalogue::textIn(language, id));
            for (const unsigned char* p = text; *p; p++) {
                EXPECT_TRUE(*p == '\n' || (*p >= 0x20 && *p != 0x7F))
                    << catalogue::fieldOf(id).name << " in " << catalogue::codeOf(language) << ": byte "
                    << static_cast<int>(*p);
                EXPECT_NE(pc::cp437ToUnicode(*p), 0u);
                const int length = pc::utf8SequenceLength(*p);
                bool whole = length > 1;
                for (int k = 1; k < length && whole; k++) whole = p[k] != 0;
                EXPECT_FALSE(whole && pc::decodeUtf8(p, length) >= 0x80)
                    << catalogue::fieldOf(id).name << " in " << catalogue::codeOf(language)
                    << " holds UTF-8, not code page 437";
            }
        }
    }
}

TEST(Catalogue, LanguagesAreNamedByTheirCodes) {
    for (Language language : LANGUAGES) {
        Language named = catalogue::LANGUAGE_COUNT;
        EXPECT_TRUE(catalogue::languageNamed(catalogue::codeOf(language), named));
        EXPECT_EQ(named, language);
    }
}

}  // namespace
