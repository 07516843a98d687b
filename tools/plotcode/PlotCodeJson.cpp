#include "PlotCodeJson.h"

#include "ColorString.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace orvane {
namespace {

class JsonWriter {
public:
    // flush is called whenever the buffer has grown large, and once at the end.
    explicit JsonWriter(std::function<bool(std::string&)> flush) : _flush(std::move(flush)) {}

    bool write(const Value& value) {
        this->value(value, 0);
        _out += '\n';
        return drain();
    }

private:
    void value(const Value& v, int indent) {
        if (_out.size() >= (1u << 20))
            drain();
        switch (v.kind()) {
        case Value::Kind::None:
            _out += "null";
            return;
        case Value::Kind::String:
            string(*v.string());
            return;
        case Value::Kind::Integer:
            _out += "{\"int\": ";
            _out += std::to_string(*v.integer());
            _out += '}';
            return;
        case Value::Kind::Real:
            _out += "{\"dbl\": ";
            real(*v.real());
            _out += '}';
            return;
        case Value::Kind::Color:
            _out += "{\"clr\": ";
            string(stringValue(*v.color()));
            _out += '}';
            return;
        case Value::Kind::CurveId:
            _out += "{\"uint64\": ";
            _out += std::to_string(v.curveId()->value);
            _out += '}';
            return;
        case Value::Kind::Picture:
            _out += "{\"picture\": [";
            real(v.picture()->width());
            _out += ", ";
            real(v.picture()->height());
            _out += "]}";
            return;
        case Value::Kind::Column:
            column(*v.column());
            return;
        case Value::Kind::Matrix:
            matrix(*v.matrix(), indent);
            return;
        case Value::Kind::List:
        case Value::Kind::Dictionary:
            container(v, indent);
            return;
        }
    }

    void container(const Value& v, int indent) {
        const void* identity = v.list() ? static_cast<const void*>(v.list()) : v.dictionary();
        for (const void* open : _path) {
            if (open == identity) {
                _out += "{\"cycle\": true}";
                return;
            }
        }
        _path.push_back(identity);
        if (const List* list = v.list()) {
            if (list->empty()) {
                _out += "[]";
            } else {
                _out += '[';
                bool first = true;
                for (const Value& element : *list) {
                    _out += first ? "\n" : ",\n";
                    first = false;
                    newline(indent + 1);
                    value(element, indent + 1);
                }
                _out += '\n';
                newline(indent);
                _out += ']';
            }
        } else {
            const Dictionary& dictionary = *v.dictionary();
            if (dictionary.empty()) {
                _out += "{}";
            } else {
                _out += '{';
                bool first = true;
                for (const auto& [key, element] : dictionary) {
                    _out += first ? "\n" : ",\n";
                    first = false;
                    newline(indent + 1);
                    string(key);
                    _out += ": ";
                    value(element, indent + 1);
                }
                _out += '\n';
                newline(indent);
                _out += '}';
            }
        }
        _path.pop_back();
    }

    void matrix(const Matrix& m, int indent) {
        if (m.empty()) {
            _out += "{\"matrix\": []}";
            return;
        }
        _out += "{\"matrix\": [";
        bool firstRow = true;
        for (const auto& row : m) {
            _out += firstRow ? "\n" : ",\n";
            firstRow = false;
            newline(indent + 1);
            _out += '[';
            bool first = true;
            for (const std::string& cell : row) {
                if (!first)
                    _out += ", ";
                first = false;
                string(cell);
            }
            _out += ']';
        }
        _out += '\n';
        newline(indent);
        _out += "]}";
    }

    void column(const Column& c) {
        _out += "{\"column\": [";
        bool first = true;
        for (double x : c) {
            if (!first)
                _out += ", ";
            first = false;
            real(x);
            if (_out.size() >= (1u << 20))
                drain();
        }
        _out += "]}";
    }

    void real(double x) {
        if (std::isnan(x)) {
            _out += "\"nan\"";
        } else if (std::isinf(x)) {
            _out += x > 0 ? "\"inf\"" : "\"-inf\"";
        } else {
            char buffer[32];
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
            _out.append(buffer, result.ptr);
        }
    }

    void string(const std::string& s) {
        static const char hex[] = "0123456789abcdef";
        _out += '"';
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"':
                _out += "\\\"";
                break;
            case '\\':
                _out += "\\\\";
                break;
            case '\n':
                _out += "\\n";
                break;
            case '\r':
                _out += "\\r";
                break;
            case '\t':
                _out += "\\t";
                break;
            case '\b':
                _out += "\\b";
                break;
            case '\f':
                _out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    _out += "\\u00";
                    _out += hex[c >> 4];
                    _out += hex[c & 15];
                } else {
                    _out += ch;
                }
            }
        }
        _out += '"';
    }

    void newline(int indent) { _out.append(static_cast<std::size_t>(indent) * 2, ' '); }

    bool drain() {
        if (!_flush(_out))
            _ok = false;
        _out.clear();
        return _ok;
    }

    std::function<bool(std::string&)> _flush;
    std::string _out;
    std::vector<const void*> _path;
    bool _ok = true;
};

} // namespace

std::string plotCodeJson(const Value& value) {
    std::string all;
    JsonWriter([&all](std::string& chunk) {
        all += chunk;
        return true;
    }).write(value);
    return all;
}

bool writePlotCodeJson(const Value& value, std::FILE* out) {
    return JsonWriter([out](std::string& chunk) {
               return std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
           })
        .write(value);
}

} // namespace orvane
