// Bilinear interpolation in the cells of a regular grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a look-up in a grid answers. With kGridFailed an error has been posted.
constexpr int kGridOk = 0;
constexpr int kGridOutside = 1;
constexpr int kGridFailed = -1;

// The four nodes around a point, and the point's place between them: x eastwards and y northwards, from 0 to 1.
template <class Node>
struct cs_GridCell_ {
    Node southWest, southEast, northWest, northEast;
    double x, y;

    template <class Predicate>
    bool anyNode(Predicate test) const {
        return test(southWest) || test(southEast) || test(northWest) || test(northEast);
    }
};

// The value at the point of one component of the nodes.
template <class Node, class Component = std::identity>
double CS_gridCellEval(const cs_GridCell_<Node>& cell, Component component = {}) {
    const double sw = std::invoke(component, cell.southWest), se = std::invoke(component, cell.southEast);
    const double nw = std::invoke(component, cell.northWest), ne = std::invoke(component, cell.northEast);
    return sw + (se - sw) * cell.x + ((nw - sw) + (ne - se - nw + sw) * cell.x) * cell.y;
}

// Nodes in rows from the south. A position (u, v) counts columns and rows from the first node.
template <class Node>
struct NodeGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<Node> nodes;

    std::size_t indexOf(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
    }

    // Whether the position, truncated, names a cell. The first cells reach one step beyond the first nodes, which lets
    // an iteration pass there. False for a NaN.
    bool hasCell(double u, double v) const { return u > -1 && u < columns - 1 && v > -1 && v < rows - 1; }

    // Needs -1 < u < columns and -1 < v < rows. From the last column or row on, its nodes serve alone.
    cs_GridCell_<Node> cellAt(double u, double v) const {
        const auto column = static_cast<std::int32_t>(u), row = static_cast<std::int32_t>(v);
        const Node* south = &nodes[indexOf(column, row)];
        const Node* north = south + (row < rows - 1 ? columns : 0);
        const int east = column < columns - 1 ? 1 : 0;
        return {south[0], south[east], north[0], north[east], u - column, v - row};
    }
};
