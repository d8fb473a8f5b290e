/*
 * Parses well-known text into a tree of elements and answers questions about it. A scan cuts the
 * text around the next known keyword with its bracket; construction keeps that element's name and
 * raw contents, and parseChildren then splits the contents into child elements and the element's
 * own fields. Field readers give an element's own values only after that split, since until then
 * the text still includes the children. Elements hold their children by value and children point
 * back to their parent, so copying, moving and splitting all renew those links.
 */
#include <common/NumberText.h>
#include <terravex/naming/NameMapping.h>
#include <terravex/support/Text.h>
#include <terravex/wkt/WktElement.h>

#include <cmath>

namespace {

using enum WktElementKind;

// With hasName set, the first field of the contents is the element's name and is not counted among
// its fields.
struct Keyword {
    std::string_view text;
    WktElementKind kind;
    bool hasName;
};

// Two spellings may share a kind, as SPHEROID and ELLIPSOID do. A look-up by kind stops at the
// first row, so such rows must agree on hasName. The first and last rows cannot match a scanned
// keyword, which has no angle brackets.
constexpr Keyword kKeywords[] = {{"<None>", None, false},
                                 {"AUTHORITY", Authority, true},
                                 {"AXIS", Axis, true},
                                 {"COMPD_CS", CompdCs, true},
                                 {"CONCAT_MT", ConcatMt, false},
                                 {"DATUM", Datum, true},
                                 {"FITTED_CS", FittedCs, true},
                                 {"GEOCCS", GeocCs, true},
                                 {"GEOGCS", GeogCs, true},
                                 {"GEOGTRAN", GeogTran, true},
                                 {"INVERSE_MT", InverseMt, false},
                                 {"LOCAL_CS", LocalCs, true},
                                 {"METHOD", Method, true},
                                 {"PARAMETER", Parameter, true},
                                 {"PARAM_MT", ParamMt, true},
                                 {"PASSTHROUGH_MT", PassthroughMt, false},
                                 {"PRIMEM", Primem, true},
                                 {"PROJCS", ProjCs, true},
                                 {"PROJECTION", Projection, true},
                                 {"SPHEROID", Spheroid, true},
                                 {"TOWGS84", ToWgs84, false},
                                 {"UNIT", Unit, true},
                                 {"VERT_DATUM", VertDatum, true},
                                 {"VERT_CS", VertCs, true},
                                 {"LOCAL_DATUM", LocalDatum, true},
                                 {"ELLIPSOID", Spheroid, true},
                                 {"VERTCS", VertCs, true},
                                 {"VDATUM", VertDatum, true},
                                 {"LOCALCS", LocalCs, true},
                                 {"<Unknown>", Unknown, false}};

std::string_view withoutBlanks(std::string_view text) { return withoutOuter(text, " "); }

// Calls the test once for each character, in order, so the test may carry state such as a quote
// flag or a depth. The result may be the text's size, which callers must rule out before they
// index with it.
template <class Matches>
std::size_t skipWhile(std::string_view text, std::size_t at, Matches matches) {
    while (at < text.size() && matches(text[at])) ++at;
    return at;
}

// The first character outside quotes that matches, else the text's size. A doubled quote leaves quotes and enters
// again.
template <class Matches>
std::size_t findUnquoted(std::string_view text, Matches matches) {
    // A quote that is never closed hides all that follows, and the result is then the text's size.
    bool quoted = false;
    return skipWhile(text, 0, [&](char c) {
        if (c == '"') quoted = !quoted;
        return quoted || !matches(c);
    });
}

// The length of the contents that follow an opening bracket. Brackets of the other shape are plain text.
std::size_t contentsLength(std::string_view text, char opening) {
    const char closing = opening == '[' ? ']' : ')';
    // The opening bracket lies before the text and counts already. In "A[1],2],X" the depth goes
    // to 2, back to 1 and reaches 0 at the second closing bracket, so the length is 6. Without a
    // closing bracket all of the text is contents.
    std::size_t depth = 1;
    return findUnquoted(text, [&](char c) {
        if (c == opening) ++depth;
        return c == closing && --depth == 0;
    });
}

// A text cut around its first known element.
struct Scan {
    // Unknown says that no element was found; the whole text is then in before. The views point
    // into the scanned text, which must outlive them.
    WktElementKind kind;
    std::string_view before, contents, after;
};

// A keyword is a run of capitals, digits and underscores that starts with a capital, and blanks
// may stand between it and its bracket. After an unknown keyword the search goes on inside its
// bracket, so a known element nested there is still found.
Scan scan(std::string_view text) {
    for (std::size_t at = 0;;) {
        const std::size_t start = skipWhile(text, at, [](char c) { return !common::isUpper(c); });
        const std::size_t end =
            skipWhile(text, start, [](char c) { return common::isUpper(c) || common::isDigit(c) || c == '_'; });
        at = skipWhile(text, end, common::isSpace<char>);
        if (at == text.size()) return {Unknown, text, {}, {}};
        if (text[at] != '[' && text[at] != '(') continue;
        const WktElementKind kind = TrcWktElement::kindOfKeyword(text.substr(start, end - start));
        if (kind == Unknown) continue;
        const std::string_view rest = text.substr(at + 1);
        const std::size_t length = contentsLength(rest, text[at]);
        // The bracket itself belongs to neither part. The minimum covers a missing closing
        // bracket, where length is already the size of the rest.
        return {kind, text.substr(0, start), rest.substr(0, length), rest.substr(std::min(length + 1, rest.size()))};
    }
}

// Line breaks within quotes are part of a name and stay.
std::string withoutNewLines(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted || c != '\n') kept += c;
    }
    return kept;
}

// Takes a field, and the comma behind it, from the front of the text.
std::string_view takeField(std::string_view& text) {
    const std::string_view field = text.substr(0, findUnquoted(text, [](char c) { return c == ','; }));
    // The last field has no comma behind it, hence the minimum. From "a,b",2 with its quotes the
    // first call takes "a,b" whole and leaves 2.
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return common::trimmed(field);
}

// Optional sign, digits with an optional point (or a point and digits), an optional exponent with its digits.
bool isNumber(std::string_view text) {
    // For -.5e3 the sign moves to 1, there are no whole digits, the fraction has one, and the
    // exponent ends at 5, the size. A lone point fails for want of digits, and 12abc because text
    // is left over.
    std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t whole = skipWhile(text, at, common::isDigit<char>) - at;
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = skipWhile(text, at + 1, common::isDigit<char>) - at - 1;
        at += 1 + fraction;
    }
    if (whole + fraction == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        // A sign is skipped only if it is there; 1e and 1e+ both end without exponent digits and
        // are refused.
        at += at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 2 : 1;
        const std::size_t exponent = skipWhile(text, at, common::isDigit<char>) - at;
        if (exponent == 0) return false;
        at += exponent;
    }
    return at == text.size();
}

// Text in the form of a number may still exceed the range of a double.
std::optional<double> ifFinite(double value) { return std::isfinite(value) ? std::optional(value) : std::nullopt; }

std::string_view unquoted(std::string_view field) {
    // The size test keeps a single quote character from serving as both the opening and the
    // closing one.
    const bool isQuoted = field.size() >= 2 && field.front() == '"' && field.back() == '"';
    return isQuoted ? withoutBlanks(field.substr(1, field.size() - 2)) : field;
}

}  // namespace

// Keeps the first known element only; text around it is dropped. The kind is Unknown if there is
// none.
TrcWktElement::TrcWktElement(std::string_view wkt) : TrcWktElement(takeFirst(wkt)) {}

TrcWktElement::TrcWktElement(WktElementKind kind, std::string_view contents) : m_kind(kind) {
    // Taking the name moves the view past it, so the text kept below starts with the first field.
    if (hasName(kind)) m_name = unquoted(takeField(contents));
    m_text = withoutBlanks(contents);
}

TrcWktElement::TrcWktElement(const TrcWktElement& other)
    : m_kind(other.m_kind),
      m_parentKind(other.m_parentKind),
      m_text(other.m_text),
      m_name(other.m_name),
      m_children(other.m_children) {
    // The copied children must point to this element, not to the one they were copied from. Deeper
    // levels were put right by the children's own copy constructors.
    adoptChildren();
}

// Being noexcept lets a growing vector move elements instead of copying whole subtrees. The
// children keep their addresses in the moved vector, so only their link to this element needs
// renewing.
TrcWktElement::TrcWktElement(TrcWktElement&& other) noexcept
    : m_kind(other.m_kind),
      m_parentKind(other.m_parentKind),
      m_text(std::move(other.m_text)),
      m_name(std::move(other.m_name)),
      m_children(std::move(other.m_children)) {
    adoptChildren();
}

// Taking the argument by value serves copy and move alike, and makes it possible to assign an
// element one of its own descendants: that is detached before the old children go.
TrcWktElement& TrcWktElement::operator=(TrcWktElement other) noexcept {
    m_parent = nullptr;
    m_kind = other.m_kind;
    m_parentKind = other.m_parentKind;
    m_text = std::move(other.m_text);
    m_name = std::move(other.m_name);
    m_children = std::move(other.m_children);
    adoptChildren();
    return *this;
}

// Advances the caller's view past the element, so that repeated calls walk through a sequence. If
// nothing is found the view becomes empty.
TrcWktElement TrcWktElement::takeFirst(std::string_view& wkt) {
    const Scan found = scan(wkt);
    wkt = found.after;
    return {found.kind, withoutNewLines(found.contents)};
}

bool TrcWktElement::parseChildren(int depth) {
    // The contents move to a local because split writes m_text while its views still point into
    // them. The clearing matters when split gives up before it sets m_text.
    const std::string contents = std::move(m_text);
    m_text.clear();
    return split(contents, depth);
}

// Every child is cut from a view of the contents, which outlive the descent: no level copies what it holds.
bool TrcWktElement::split(std::string_view contents, int depth) {
    std::string own;
    // Entry for entry the contents of m_children, so the element must not have children yet when
    // it is split.
    std::vector<std::string_view> inner;
    Scan found = scan(contents);
    for (; found.kind != Unknown; found = scan(found.after)) {
        // An element at the greatest depth may have fields but no children. After a false result
        // the tree is only partly built.
        if (depth == kMaxDepth) return false;
        std::string_view childContents = found.contents;
        TrcWktElement& child = m_children.emplace_back(found.kind, std::string_view());
        if (hasName(found.kind)) child.m_name = unquoted(takeField(childContents));
        inner.push_back(withoutBlanks(childContents));
        own += found.before;
        while (!own.empty() && common::isSpace(own.back())) own.pop_back();
        found.after.remove_prefix(skipWhile(found.after, 0, common::isSpace<char>));
        // Each child takes one comma with it, the one behind or else the one before. Thus
        // 1,UNIT[...],2 leaves 1,2 and a closing child as in 1,UNIT[...] leaves 1, with no empty
        // field in either.
        if (found.after.starts_with(',')) {
            found.after.remove_prefix(1);
        } else if (own.ends_with(',')) {
            own.pop_back();
        }
    }
    // The last scan found nothing, so before is all that remains behind the last child.
    own += found.before;
    m_text = std::string(withoutBlanks(own));
    adoptChildren();
    // The descent waits until m_children has stopped growing, so that the addresses which
    // grandchildren store as their parent stay valid.
    for (std::size_t child = 0; child < m_children.size(); ++child) {
        if (!m_children[child].split(inner[child], depth + 1)) return false;
    }
    return true;
}

void TrcWktElement::adoptChildren() {
    for (TrcWktElement& child : m_children) {
        child.m_parent = this;
        child.m_parentKind = m_kind;
    }
}

std::size_t TrcWktElement::fieldCount() const {
    std::size_t count = m_text.empty() ? 0 : 1;
    // The test never matches, which makes this a walk over the whole text that sees only commas
    // outside quotes.
    findUnquoted(m_text, [&](char c) {
        if (c == ',') ++count;
        return false;
    });
    return count;
}

// Fields count from 0, behind the name. One past the end reads as empty text. The view points into
// m_text and is good only while that is unchanged.
std::string_view TrcWktElement::fieldText(std::size_t field, bool unquote) const {
    std::string_view rest = m_text;
    for (; field > 0 && !rest.empty(); --field) takeField(rest);
    return unquote ? unquoted(takeField(rest)) : takeField(rest);
}

// Unlike fieldNumber this does not check that the whole field is a number, and it accepts one in
// quotes.
double TrcWktElement::fieldDouble(std::size_t field) const {
    return common::doublePrefix(fieldText(field, true)).value;
}

std::int32_t TrcWktElement::fieldLong(std::size_t field) const {
    return common::int32Prefix(fieldText(field, true)).value;
}

// The quotes stay on, so a quoted number is refused here.
std::optional<double> TrcWktElement::fieldNumber(std::size_t field) const {
    const std::string_view text = fieldText(field, false);
    return isNumber(text) ? ifFinite(common::doublePrefix(text).value) : std::nullopt;
}

// Works on the raw text, so it can bound the nesting before anything is parsed. Both bracket
// shapes share one count.
bool TrcWktElement::isWithinLimits(std::string_view wkt) {
    if (wkt.size() > kMaxLength) return false;
    int depth = 0;
    bool quoted = false;
    for (const char c : wkt) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[' || c == '(') {
            if (++depth > kMaxDepth) return false;
        } else if ((c == ']' || c == ')') && depth > 0) {
            --depth;
        }
    }
    return true;
}

const TrcWktElement* TrcWktElement::childByKind(WktElementKind kind) const {
    std::size_t index = 0;
    return nextChildByKind(kind, index);
}

// Searches from index on and sets it just behind the child found, so a loop that starts at 0
// visits all children of the kind. With none left, index stays as it was.
const TrcWktElement* TrcWktElement::nextChildByKind(WktElementKind kind, std::size_t& index) const {
    for (std::size_t at = index; at < m_children.size(); ++at) {
        if (m_children[at].m_kind != kind) continue;
        index = at + 1;
        return &m_children[at];
    }
    return nullptr;
}

// Direct children come first, then each child's subtree in turn, so a direct child wins even over
// a nested one that stands earlier in the text. The element itself is not considered.
const TrcWktElement* TrcWktElement::findByKind(WktElementKind kind) const {
    const TrcWktElement* found = childByKind(kind);
    for (auto child = m_children.begin(); !found && child != m_children.end(); ++child) found = child->findByKind(kind);
    return found;
}

// The first match in text order wins, and parameters without a name are passed over.
const TrcWktElement* TrcWktElement::parameterByNumber(WktFlavor flavour, std::uint32_t number) const {
    const auto found = std::ranges::find_if(m_children, [&](const TrcWktElement& child) {
        return child.m_kind == Parameter && !child.m_name.empty() && child.parameterNumber(flavour) == number;
    });
    return found == m_children.end() ? nullptr : &*found;
}

std::size_t TrcWktElement::namedParameterCount() const {
    return std::ranges::count_if(
        m_children, [](const TrcWktElement& child) { return child.m_kind == Parameter && !child.m_name.empty(); });
}

// The name is read as the given flavour spells it, so the same element can yield different numbers
// in different flavours.
std::uint32_t TrcWktElement::parameterNumber(WktFlavor flavour) const {
    return NameMapperNameToNumberNarrow(NameType::Parameter, NameFlavour::Terravex, WktFlavourToNameFlavour(flavour),
                                        m_name);
}

WktAxisName TrcWktElement::axisNameKind() const {
    // The order must match WktAxisName, whose values for these start at 1: X, at index 2, becomes
    // 3. Case counts here, unlike in the direction words.
    constexpr std::string_view kNames[] = {"Lat", "Lon", "X", "Y", "Z"};
    const auto* found = std::ranges::find(kNames, m_name);
    return m_kind == Axis && found != std::end(kNames) ? static_cast<WktAxisName>(found - kNames + 1)
                                                       : WktAxisName::None;
}

WktAxisDirection TrcWktElement::axisDirection() const {
    // With the name taken off, the direction is all the text an axis has left.
    return m_kind == Axis ? directionOfWord(common::trimmed(std::string_view(m_text))) : WktAxisDirection::None;
}

WktElementKind TrcWktElement::kindOfKeyword(std::string_view keyword) {
    const Keyword* found = std::ranges::find(kKeywords, keyword, &Keyword::text);
    return found == std::end(kKeywords) ? Unknown : found->kind;
}

bool TrcWktElement::hasName(WktElementKind kind) {
    const Keyword* found = std::ranges::find(kKeywords, kind, &Keyword::kind);
    return found != std::end(kKeywords) && found->hasName;
}

WktAxisDirection TrcWktElement::directionOfWord(std::string_view word) {
    constexpr std::string_view kWords[] = {"NORTH", "SOUTH", "EAST", "WEST", "UP", "DOWN", "OTHER"};
    const auto* found =
        std::ranges::find_if(kWords, [word](std::string_view known) { return equalsNoCase(known, word); });
    // NORTH gives 1 and OTHER 7. A word that is not listed, or an empty one, gives 8, so the list
    // and the enumeration must change together.
    return static_cast<WktAxisDirection>(found - kWords + 1);
}
