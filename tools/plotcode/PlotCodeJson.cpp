/*
 * Turns a value tree into JSON text in two passes: the first counts the places each container
 * stands at, the second writes the text and uses the counts to decide which containers need a
 * number. In the second pass a container goes from value through shared to contents, and the
 * elements of a list or dictionary come back to value, so the recursion is as deep as the nesting.
 * The text gathers in one buffer that a flush function takes in pieces. The two public functions
 * differ only in that flush function.
 */
#include "PlotCodeJson.h"

#include "ColorString.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace orvane {
namespace {

// Good for one write: the counts, the numbers given out and the failure flag are not reset
// afterwards. Containers are told apart by address, so the tree must stay alive and unchanged
// until write returns.
class JsonWriter {
public:
    // flush is called whenever the buffer has grown large, and once at the end.
    explicit JsonWriter(std::function<bool(std::string&)> flush) : _flush(std::move(flush)) {}

    // The count must be complete before any text is written, since a container's first appearance
    // already has to show whether it comes again. The result is false if any flush failed, not
    // just the last.
    bool write(const Value& value) {
        countPlaces(value);
        this->value(value, 0);
        _out += '\n';
        return drain();
    }

private:
    void value(const Value& v, int indent) {
        // Tested as each value begins, so the buffer can pass 1 MiB (1 << 20 bytes) by the length
        // of what is added between two tests, such as one long string or a whole matrix.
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
            // Only the picture's width and height are written, not its content.
            _out += "{\"picture\": [";
            real(v.picture()->width());
            _out += ", ";
            real(v.picture()->height());
            _out += "]}";
            return;
        case Value::Kind::Column:
        case Value::Kind::Matrix:
        case Value::Kind::List:
        case Value::Kind::Dictionary:
            shared(v, indent);
            return;
        }
    }

    // The address of the container v refers to, the same from every place that shares it. For the
    // other kinds it is null, which countPlaces takes as nothing to count.
    static const void* identity(const Value& v) {
        if (v.list())
            return v.list();
        if (v.dictionary())
            return v.dictionary();
        if (v.matrix())
            return v.matrix();
        return v.column();
    }

    // How many places each container stands at; a container's contents are walked once, so shared
    // and self-containing structures are counted in time linear in their size.
    void countPlaces(const Value& v) {
        const void* id = identity(v);
        // The increment yields the old count, so only the first visit goes on to the elements. A
        // list standing twice in the root ends with count 2 but is walked once; a dictionary
        // holding itself is met again with count 1 and the walk stops there.
        if (!id || _places[id]++ > 0)
            return;
        if (const List* list = v.list()) {
            for (const Value& element : *list)
                countPlaces(element);
        } else if (const Dictionary* dictionary = v.dictionary()) {
            for (const auto& [key, element] : *dictionary)
                countPlaces(element);
        }
    }

    // A container at one place is written in full; one at several places in full the first time, with an
    // id, and as a reference to that id afterwards (a container holding itself included).
    void shared(const Value& v, int indent) {
        const void* id = identity(v);
        if (_places[id] > 1) {
            if (const auto written = _ids.find(id); written != _ids.end()) {
                _out += "{\"ref\": ";
                _out += std::to_string(written->second);
                _out += '}';
                return;
            }
            const int number = static_cast<int>(_ids.size()) + 1;
            // The number is recorded before the contents are written, so a container that meets
            // itself inside its own contents finds it and becomes a ref instead of recursing
            // without end. Numbers start at 1 and follow the order of first writing.
            _ids.emplace(id, number);
            _out += "{\"shared\": ";
            _out += std::to_string(number);
            _out += ", \"value\": ";
            contents(v, indent);
            _out += '}';
            return;
        }
        contents(v, indent);
    }

    void contents(const Value& v, int indent) {
        if (v.column())
            column(*v.column());
        else if (v.matrix())
            matrix(*v.matrix(), indent);
        else
            container(v, indent);
    }

    void container(const Value& v, int indent) {
        if (const List* list = v.list()) {
            if (list->empty()) {
                _out += "[]";
            } else {
                _out += '[';
                bool first = true;
                for (const Value& element : *list) {
                    // The comma goes before every element but the first, so none trails. A list of
                    // two at indent 0 gives "[", two lines indented by two spaces, and "]" back at
                    // the margin.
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
    }

    // One row to a line, its cells side by side; a row without cells becomes [].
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
            // A column is a single value however long it is, so the test in value would come too
            // late for it; the buffer is also emptied between numbers.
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
            // The output does not depend on the locale, so the decimal sign is always a point. 0.1
            // becomes 0.10000000000000001. The longest results, such as -1.2345678901234567e-308,
            // take 24 characters and fit the buffer; no terminating zero is written, hence the
            // append up to result.ptr.
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
            _out.append(buffer, result.ptr);
        }
    }

    void string(const std::string& s) {
        static const char hex[] = "0123456789abcdef";
        _out += '"';
        for (char ch : s) {
            // Where char is signed, bytes from 0x80 up would be negative and pass the test for
            // control characters below; as unsigned they are copied unchanged.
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

    // Adds only the indentation, two spaces a level; the caller has already written the line
    // break.
    void newline(int indent) { _out.append(static_cast<std::size_t>(indent) * 2, ' '); }

    // Empties the buffer even when the flush failed, so memory stays bounded while the rest of the
    // tree is walked. A failure sticks: later successes do not set _ok back to true.
    bool drain() {
        if (!_flush(_out))
            _ok = false;
        _out.clear();
        return _ok;
    }

    std::function<bool(std::string&)> _flush;
    std::string _out;
    // Filled by countPlaces, then read by shared.
    std::unordered_map<const void*, int> _places;
    // Holds only containers that stand at several places and have been started.
    std::unordered_map<const void*, int> _ids;
    bool _ok = true;
};

} // namespace

// The text ends with a newline here too, as write adds it for both functions.
std::string plotCodeJson(const Value& value) {
    std::string all;
    JsonWriter([&all](std::string& chunk) {
        all += chunk;
        return true;
    }).write(value);
    return all;
}

// A short count from fwrite is a failure. Data may still sit in the stream's own buffer on return,
// so the caller has to flush out to learn of later errors.
bool writePlotCodeJson(const Value& value, std::FILE* out) {
    return JsonWriter([out](std::string& chunk) {
               return std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
           })
        .write(value);
}

} // namespace orvane
