// How primitives look. Line weights are in hundredths of a millimetre.
#pragma once

#include <gi/HvCmEntityColor.h>

#include <optional>

class HvDbStub;

// The two kObject styles, in a plot style, leave the choice to what is drawn.
enum HvGiLineCap : std::int32_t { kButtCap = 0, kSquareCap = 1, kRoundCap = 2, kDiamondCap = 3, kObjectCap = 4 };
enum HvGiLineJoin : std::int32_t { kMitreJoin = 0, kBevelJoin = 1, kRoundJoin = 2, kDiamondJoin = 3, kObjectJoin = 5 };

enum HvGiFillType : std::int32_t { kHvGiFillNever = 0, kHvGiFillAlways = 1 };

// Takes the place of the traits' own colour and line weight.
struct HvGiPlotStyle {
    HvCmEntityColor color{};
    double lineWeight = 0;
    HvGiLineCap endStyle = kObjectCap;
    HvGiLineJoin joinStyle = kObjectJoin;

    bool operator==(const HvGiPlotStyle&) const = default;
};

// The look of the primitives that follow: colours, opacity, line weight, fill, flags and material.
struct HvGiSubEntityTraitsData {
    enum DrawFlags : std::uint32_t {
        kDrawAsBackground = 0x80,
        kDrawSecondaryColor = 0x8000,  // in the clear pixels of a 1-bit image
    };

    static constexpr std::uint8_t kForegroundIndex = 7;

    HvCmEntityColor trueColor = HvCmEntityColor::fromIndex(kForegroundIndex);
    HvCmEntityColor secondaryColor = HvCmEntityColor::fromIndex(0);
    std::uint8_t alpha = kHvOpaque;
    std::int32_t lineWeight = 0;
    HvGiFillType fillType = kHvGiFillNever;
    std::uint32_t drawFlags = 0;
    HvDbStub* material = nullptr;
    std::optional<HvGiPlotStyle> plotStyle{};

    bool operator==(const HvGiSubEntityTraitsData&) const = default;
};

// The traits in force. They remember a change until the vectorizer has taken it up.
class HvGiSubEntityTraits {
public:
    const HvGiSubEntityTraitsData& data() const { return m_data; }

    void set(const HvGiSubEntityTraitsData& data) { edit() = data; }
    void setTrueColor(HvCmEntityColor color) { edit().trueColor = color; }
    void setSecondaryColor(HvCmEntityColor color) { edit().secondaryColor = color; }
    void setAlpha(std::uint8_t alpha) { edit().alpha = alpha; }
    void setLineWeight(std::int32_t weight) { edit().lineWeight = weight; }
    void setFillType(HvGiFillType type) { edit().fillType = type; }
    void setDrawFlags(std::uint32_t flags) { edit().drawFlags = flags; }
    void setMaterial(HvDbStub* id) { edit().material = id; }
    void setPlotStyle(const std::optional<HvGiPlotStyle>& style) { edit().plotStyle = style; }

    bool isModified() const { return m_isModified; }
    void setModified(bool modified) { m_isModified = modified; }

private:
    HvGiSubEntityTraitsData& edit() {
        m_isModified = true;
        return m_data;
    }

    HvGiSubEntityTraitsData m_data;
    bool m_isModified = true;
};

// Puts the traits back at the end of the scope.
class HvGiSavedTraits {
public:
    explicit HvGiSavedTraits(HvGiSubEntityTraits& traits) : m_traits(traits), m_saved(traits.data()) {}
    ~HvGiSavedTraits() { m_traits.set(m_saved); }
    HvGiSavedTraits(const HvGiSavedTraits&) = delete;
    HvGiSavedTraits& operator=(const HvGiSavedTraits&) = delete;

private:
    HvGiSubEntityTraits& m_traits;
    HvGiSubEntityTraitsData m_saved;
};
