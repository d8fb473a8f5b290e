#pragma once

#include <optional>

#include "database/HvObjDbImpl.h"
#include "text/Tokens.h"

namespace Facetry {

// The statements of free-form geometry. A curve or surface is pending from its "curv", "curv2" or "surf" line until
// "end" adds it to the database. The type and the degrees hold until they are changed, also from import to import.
class FreeFormReader {
public:
    explicit FreeFormReader(HvObjDbImpl& database) : m_database(database) {}

    void setSwapUV(bool swapUV) { m_swapUV = swapUV; }

    // These two are false when the import cannot go on. The others ignore a line that they cannot use.
    bool readParameterVertex(Tokens tokens);
    bool readCurve2d(Tokens tokens);

    void readType(Tokens tokens);
    void readDegrees(Tokens tokens);
    // Each begins an entity that the statement on `line` starts.
    void readCurve(Tokens tokens, std::uint32_t line);
    void readSurface(Tokens tokens, std::uint32_t line);
    void readKnots(Tokens tokens);
    void readLoop(HvObjLoop::Kind kind, Tokens tokens);
    void readEnd();

private:
    bool startEntity(bool hasDegrees);
    HvArray<double>* knotsFor(bool isU);

    template <class Entity>
    void holdIfComplete(std::unique_ptr<Entity> entity, Tokens controlPoints, std::uint32_t line);

    template <class Entity>
    Entity* pending() const {
        return dynamic_cast<Entity*>(m_entity.get());
    }

    HvObjDbImpl& m_database;
    bool m_swapUV = false;
    HvObjFreeFormType m_type = HvObjFreeFormType::kBSpline;
    bool m_isRational = false;
    std::int32_t m_degreeU = 0;
    std::int32_t m_degreeV = 0;
    std::unique_ptr<HvObjGeomEntity> m_entity;
    std::optional<HvObjCurve2D> m_curve2d;
};

}  // namespace Facetry
