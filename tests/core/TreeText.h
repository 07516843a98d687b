// A compact one-line text of a value tree, so that tests can state a whole expected tree in a table cell:
//   'text'  i12  d0.25  #ff0000  u12 (curve identifier)  [a, b]  {key: value, ...}
//   M['a', 'b'; ''] (matrix rows separated by ";")  C[0, 10, 5] (column)
// Reals are written in their shortest exact form; in strings a newline is \n and a carriage return \r.
#pragma once

#include "ColorString.h"
#include "Value.h"

#include <charconv>
#include <string>

namespace treetext {

inline std::string real(double x) {
    char buffer[40];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "'";
}

inline std::string text(const orvane::Value& v) {
    using K = orvane::Value::Kind;
    switch (v.kind()) {
    case K::None:
        return "none";
    case K::String:
        return quoted(*v.string());
    case K::Integer:
        return "i" + std::to_string(*v.integer());
    case K::Real:
        return "d" + real(*v.real());
    case K::Color:
        return orvane::stringValue(*v.color());
    case K::CurveId:
        return "u" + std::to_string(v.curveId()->value);
    case K::Picture:
        return "picture";
    case K::List: {
        std::string out = "[";
        for (const auto& e : *v.list())
            out += (out.size() > 1 ? ", " : "") + text(e);
        return out + "]";
    }
    case K::Dictionary: {
        std::string out = "{";
        for (const auto& [key, e] : *v.dictionary())
            out += (out.size() > 1 ? ", " : "") + key + ": " + text(e);
        return out + "}";
    }
    case K::Matrix: {
        std::string out = "M[";
        bool firstRow = true;
        for (const auto& row : *v.matrix()) {
            out += firstRow ? "" : "; ";
            firstRow = false;
            bool first = true;
            for (const auto& cell : row) {
                out += (first ? "" : ", ") + quoted(cell);
                first = false;
            }
        }
        return out + "]";
    }
    case K::Column: {
        std::string out = "C[";
        for (double x : *v.column())
            out += (out.size() > 2 ? ", " : "") + real(x);
        return out + "]";
    }
    }
    return "?";
}

inline std::string text(const orvane::Dictionary& d) {
    return text(orvane::Value(std::make_shared<orvane::Dictionary>(d)));
}

} // namespace treetext
