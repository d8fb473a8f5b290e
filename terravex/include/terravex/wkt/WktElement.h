#pragma once

#include <terravex/naming/Flavours.h>

#include <optional>
#include <string>
#include <vector>

enum class WktElementKind : std::int32_t {
    None,
    Authority,
    Axis,
    CompdCs,
    ConcatMt,
    Datum,
    FittedCs,
    GeocCs,
    GeogCs,
    GeogTran,
    InverseMt,
    LocalCs,
    Method,
    Parameter,
    ParamMt,
    PassthroughMt,
    Primem,
    ProjCs,
    Projection,
    Spheroid,
    ToWgs84,
    Unit,
    VertDatum,
    VertCs,
    LocalDatum,
    Unknown,
};

enum class WktAxisDirection : std::int32_t { None, North, South, East, West, Up, Down, Other, Unknown };
enum class WktAxisName : std::int32_t { None, Lat, Lon, X, Y, Z };

// One element of a Well-Known Text, such as SPHEROID["WGS 84",6378137,298.257223563], with those inside it.
//
// Reading is tolerant: text around an element and unknown keywords are passed over, and an element that is not closed
// runs to the end of what holds it. Keywords are in upper case; brackets are square or round. Nothing posts an error.
class TrcWktElement {
public:
    // Far deeper and longer than any real text goes.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxLength = std::size_t{1} << 20;

    // The text's first known element; without one the kind is Unknown.
    explicit TrcWktElement(std::string_view wkt);

    // An element of which `contents` stands between the brackets.
    TrcWktElement(WktElementKind kind, std::string_view contents);

    // A copy has no parent.
    TrcWktElement(const TrcWktElement& other);
    TrcWktElement(TrcWktElement&& other) noexcept;
    TrcWktElement& operator=(TrcWktElement other) noexcept;

    // Cuts the inner elements out of the text, down the whole tree. False when they nest deeper than kMaxDepth.
    bool parseChildren() { return parseChildren(1); }

    // Takes a text's first known element, and all before it, from the front of the text.
    static TrcWktElement takeFirst(std::string_view& wkt);

    WktElementKind getKind() const { return m_kind; }
    const TrcWktElement* getParent() const { return m_parent; }
    WktElementKind getParentKind() const { return m_parentKind; }

    // Without its quotes; a doubled quote inside it stays doubled.
    const std::string& getName() const { return m_name; }

    // The element's own values, without its name and its children.
    const std::string& getText() const { return m_text; }

    // The values by number from 0. One that is missing is empty, and one that is no number is 0.
    std::size_t fieldCount() const;
    std::string_view fieldText(std::size_t field, bool unquote) const;
    double fieldDouble(std::size_t field) const;
    std::int32_t fieldLong(std::size_t field) const;

    // The value when the whole field is a finite number: a sign, digits with a point, an exponent; nothing else.
    std::optional<double> fieldNumber(std::size_t field) const;

    // Whether a text is no longer than kMaxLength, and no bracket outside quotes opens deeper than kMaxDepth. Tells in
    // one pass what parseChildren would find, and bounds what it takes: every level of nesting scans what it holds.
    static bool isWithinLimits(std::string_view wkt);

    // Each gives the first that it finds, or null. nextChildByKind starts at `index` and leaves it behind the child.
    // findByKind tries the children first, and then what lies below each.
    const TrcWktElement* childByKind(WktElementKind kind) const;
    const TrcWktElement* nextChildByKind(WktElementKind kind, std::size_t& index) const;
    const TrcWktElement* findByKind(WktElementKind kind) const;
    const std::vector<TrcWktElement>& children() const { return m_children; }

    // The first PARAMETER whose name, in that flavour, stands for the engine's parameter of that number; or null.
    const TrcWktElement* parameterByNumber(WktFlavor flavour, std::uint32_t number) const;
    std::size_t namedParameterCount() const;

    // Of a PARAMETER: 0 for a name that means nothing to the engine, kNumberNotFound for one the flavour does not know.
    std::uint32_t parameterNumber(WktFlavor flavour) const;

    // None unless this is an AXIS.
    WktAxisName axisNameKind() const;
    WktAxisDirection axisDirection() const;

    // A flavour in which the name mapper knows the element's names, the requested one for choice; else Undetermined.
    WktFlavor detectFlavour(WktFlavor requested = WktFlavor::None) const;

    static WktElementKind kindOfKeyword(std::string_view keyword);
    static bool hasName(WktElementKind kind);
    static WktAxisDirection directionOfWord(std::string_view word);

private:
    bool parseChildren(int depth);
    bool split(std::string_view contents, int depth);
    void adoptChildren();

    const TrcWktElement* m_parent = nullptr;
    WktElementKind m_kind;
    WktElementKind m_parentKind = WktElementKind::None;
    std::string m_text;
    std::string m_name;
    std::vector<TrcWktElement> m_children;
};
