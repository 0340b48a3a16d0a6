// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FunctionFile.h"

#include "files/ExtensionBlock.h"
#include "files/IntegratorSection.h"
#include "files/OriginSection.h"
#include "files/ParameterSection.h"
#include "files/PieceReader.h"
#include "files/StoredReal.h"

#include "expr/Parser.h"
#include "expr/Printer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace drovan {

static_assert(LDBL_MANT_DIG == 64, "function files store x87 80-bit extended reals");
static_assert(std::endian::native == std::endian::little, "function files are little-endian");

namespace {

constexpr std::size_t RealBytes = StoredRealBytes;
constexpr std::size_t MaxCount = MaxFileCount;
constexpr std::size_t PointBytes = 3 * RealBytes;
constexpr std::size_t CurveBytes = 2;
// Four empty texts, the curve count, three reals, eight flags, the kind and a pen.
constexpr std::size_t MinimumRecordBytes = 4 * 2 + 2 + 3 * RealBytes + 8 + 2 + 4 * 2;

// The fields of the file, each with what a sound value is. The writer refuses to store a
// value the reader would refuse, so every file this program writes can be opened again.
bool notNaN(long double v) {
    return !std::isnan(v);
}
bool finiteValue(long double v) {
    return std::isfinite(v);
}
// The transforms divide by amplitudes and scales and assume both are positive.
bool positiveFinite(long double v) {
    return std::isfinite(v) && v > 0;
}
bool validStep(long double v) {
    return v > MinimumStep;
}
bool validNature(unsigned v) {
    return v <= DiffEqOrder2;
}
bool validColour(unsigned v) {
    return v <= 255;
}

// The tracers switch on the kind, so a kind outside its nature's "Type" list must never get
// in.
bool validKind(unsigned kind, std::uint8_t nature) {
    return kind < static_cast<unsigned>(kindCount(nature));
}

class FileWriter {
  public:
    bool ok = true;
    std::string bytes;
    SaveProblem problem = SaveProblem::None;
    /// The function being written, to be named when it cannot be.
    const FunctionDef* function = nullptr;

    FileWriter(const VariableCells& cells, std::size_t largest) : m_cells(cells), m_largest(largest) {}

    void fail(SaveProblem why) {
        if (!ok) return;
        ok = false;
        problem = why;
    }
    void real(long double value, bool (*valid)(long double)) {
        unsigned char raw[sizeof(long double)];
        std::memcpy(raw, &value, sizeof value);
        if (!canonicalReal(raw) || !valid(value)) fail(SaveProblem::UnstorableValue);
        // Only the 10 bytes of the value: the rest of the 16-byte object is padding.
        bytes.append(reinterpret_cast<const char*>(raw), RealBytes);
    }
    void count(std::size_t value, SaveProblem tooMany) {
        if (value > MaxCount) {
            fail(tooMany);
            return;
        }
        putU16(static_cast<std::uint16_t>(value));
    }
    void byte(std::uint8_t value, bool (*valid)(unsigned)) {
        if (!valid(value)) fail(SaveProblem::UnstorableValue);
        bytes.push_back(static_cast<char>(value));
    }
    void flag(bool value) { bytes.push_back(value ? '\1' : '\0'); }
    void kind(CurveKind value, std::uint8_t nature) {
        if (value < 0 || !validKind(static_cast<unsigned>(value), nature)) fail(SaveProblem::UnstorableValue);
        putU16(static_cast<std::uint16_t>(value));
    }
    void text(const std::string& value) {
        if (value.size() > MaxCount) {
            fail(SaveProblem::TextTooLong);
            return;
        }
        putU16(static_cast<std::uint16_t>(value.size()));
        bytes += value;
    }
    void name(const std::string& value) {
        if (value.size() > MaxFunctionNameLength || value.find('\0') != std::string::npos)
            fail(SaveProblem::UnstorableValue);
        text(value);
    }
    void expression(const CompiledTree& tree) { text(printExpression(*tree)); }
    // A derived text too long for the format is left empty when the reader can derive the
    // tree again from the formula; no text the printer writes is empty, so every file that
    // could be written before reads as it did.
    template <typename Def> void derived(const CompiledTree& tree, Def& owner, int field) {
        std::string printed = printExpression(*tree);
        if (printed.size() <= MaxCount) {
            text(printed);
            return;
        }
        if (m_rederived < MaxRederivedTexts) {
            const ExprTree again = deriveField(*owner.expression, owner.nature, owner.kind, field, m_cells);
            if (again && treesEqual(*again, *tree)) {
                ++m_rederived;
                putU16(0);
                return;
            }
        }
        fail(SaveProblem::TextTooLong);
    }
    template <typename Def> void endRecord(Def&) {}
    /// Stops a file that could not be opened again before it takes more memory.
    void checkSize() {
        if (bytes.size() > m_largest) fail(SaveProblem::TooLarge);
    }
    void colour(const Rgb& value) {
        putU16(value.red);
        putU16(value.green);
        putU16(value.blue);
    }
    void pen(const Pen& value) {
        colour(value.colour);
        // The 16-bit width as it is, negative ones in two's complement.
        putU16(static_cast<std::uint16_t>(std::clamp(value.width, MinPenWidth, MaxPenWidth)));
    }
    void curves(const CurveVector& curves);
    void functions(const FunctionList& list);

  private:
    void putU16(std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    }

    const VariableCells& m_cells;
    std::size_t m_largest;
    std::size_t m_rederived = 0;
};

class FileReader {
  public:
    bool ok = true;

    FileReader(PieceReader& source, const VariableCells& cells)
        : m_source(source), m_cells(cells), m_order(cells.fileOrder()) {}

    bool atEnd() { return m_source.atEnd(); }

    void real(long double& field, bool (*valid)(long double)) {
        const unsigned char* raw = take(RealBytes);
        if (!raw) return;
        long double value = 0;
        std::memcpy(&value, raw, RealBytes);
        if (!canonicalReal(raw) || !valid(value)) {
            ok = false;
            return;
        }
        field = value;
    }
    template <typename T> void u16(T& field, bool (*valid)(unsigned)) {
        const std::uint16_t v = getU16();
        if (!valid(v)) ok = false;
        if (ok) field = static_cast<T>(v);
    }
    void byte(std::uint8_t& field, bool (*valid)(unsigned)) {
        const unsigned char* raw = take(1);
        if (!raw) return;
        if (!valid(*raw)) ok = false;
        if (ok) field = *raw;
    }
    void byte(Nature& field, bool (*valid)(unsigned)) {
        std::uint8_t value = field;
        byte(value, valid);
        field = static_cast<Nature>(value);
    }
    void flag(bool& field) {
        const unsigned char* raw = take(1);
        if (!raw) return;
        if (*raw > 1) ok = false;
        if (ok) field = *raw == 1;
    }
    void kind(CurveKind& field, std::uint8_t nature) {
        const std::uint16_t v = getU16();
        if (!validKind(v, nature)) ok = false;
        if (ok) field = static_cast<CurveKind>(v);
    }
    void text(std::string& field) {
        const std::uint16_t length = getU16();
        const unsigned char* raw = take(length);
        if (raw) field.assign(reinterpret_cast<const char*>(raw), length);
    }
    void name(std::string& field) {
        text(field);
        if (field.size() > MaxFunctionNameLength || field.find('\0') != std::string::npos) ok = false;
    }
    void expression(CompiledTree& tree) {
        std::string printed;
        text(printed);
        if (!ok) return;
        if (printed == "Error") {
            tree = makeErrorNode();
            return;
        }
        tree = parseExpression(printed, m_order);
    }
    // An empty derived text is derived again once the nature and kind that say how are read.
    template <typename Def> void derived(CompiledTree& tree, Def&, int field) {
        if (getU16() == 0 && ok) {
            if (++m_rederived > MaxRederivedTexts) ok = false;
            m_pending[field - 1] = true;
            return;
        }
        if (!ok) return;
        m_source.giveBack(2);
        expression(tree);
    }
    void endRecord(FunctionDef& function) {
        for (int field = 1; field <= 2; ++field) {
            if (!m_pending[field - 1]) continue;
            m_pending[field - 1] = false;
            if (!ok) continue;
            ExprTree tree = deriveField(*function.expression, function.nature, function.kind, field, m_cells);
            (field == 1 ? function.derivative1 : function.derivative2) =
                tree ? std::move(tree) : makeErrorNode();
        }
    }
    void colour(Rgb& value) {
        u16(value.red, validColour);
        u16(value.green, validColour);
        u16(value.blue, validColour);
    }
    void pen(Pen& value) {
        colour(value.colour);
        // Every 16-bit width is a width as typed (drawing makes one below 1 one pixel wide),
        // so the file gives back what was saved.
        const std::uint16_t width = getU16();
        if (ok) value.width = static_cast<std::int16_t>(width);
    }
    void curves(CurveVector& curves);
    template <typename List, typename Make, typename Transfer>
    void records(List& list, std::size_t leastBytes, Make make, Transfer transfer) {
        const std::size_t count = countOf(leastBytes);
        for (std::size_t i = 0; i < count && ok; ++i) {
            auto item = make();
            transfer(*item);
            if (ok) list.append(std::move(item));
        }
    }

  private:
    const unsigned char* take(std::size_t n) {
        const unsigned char* raw = ok ? m_source.take(n) : nullptr;
        if (!raw) ok = false;
        return raw;
    }
    std::uint16_t getU16() {
        const unsigned char* raw = take(2);
        return raw ? static_cast<std::uint16_t>(raw[0] | (raw[1] << 8)) : 0;
    }
    // A count is believed only when the bytes left can hold that many of the smallest entry.
    std::size_t countOf(std::size_t leastBytes) {
        const std::size_t count = getU16();
        if (ok && count > m_source.left() / leastBytes) ok = false;
        return ok ? count : 0;
    }

    PieceReader& m_source;
    const VariableCells& m_cells;
    std::array<const Variable*, 5> m_order;
    std::size_t m_rederived = 0;
    std::array<bool, 2> m_pending{};
};

template <typename Archive, typename Point> void transferPoint(Archive& archive, Point& point) {
    archive.real(point.x, notNaN);
    archive.real(point.y, notNaN);
    archive.real(point.param, notNaN);
}

void FileWriter::curves(const CurveVector& curves) {
    std::size_t pieces = 0;
    for (const auto& curve : curves)
        pieces += storedPieces(curve->size());
    count(pieces, SaveProblem::TooManyCurves);
    if (!ok) return;
    for (const auto& curve : curves) {
        const std::size_t size = curve->size();
        for (std::size_t start = 0, piece = 0; piece < storedPieces(size); ++piece, start += MaxCount - 1) {
            const std::size_t end = std::min(size, start + MaxCount);
            putU16(static_cast<std::uint16_t>(end - start));
            // The store keeps the 10 bytes of each real as the file does: they are checked as
            // real() checks a value (canonical, not NaN) and copied whole, never loaded.
            curve->forEachRun(start, end, [this](const unsigned char* packed, std::size_t points) {
                const std::size_t length = points * CurveRecord::PointBytes;
                for (std::size_t at = 0; at < length; at += RealBytes)
                    if (!canonicalReal(packed + at) || nanReal(packed + at))
                        fail(SaveProblem::UnstorableValue);
                bytes.append(reinterpret_cast<const char*>(packed), length);
            });
            checkSize();
            if (!ok) return;
        }
    }
}

void FileReader::curves(CurveVector& curves) {
    records(
        curves, CurveBytes, [] { return std::make_unique<CurveRecord>(); },
        [this](CurveRecord& curve) {
            const std::size_t points = countOf(PointBytes);
            for (std::size_t i = 0; i < points && ok; ++i) {
                CurvePoint point{};
                transferPoint(*this, point);
                curve.appendPoint(point.x, point.y, point.param);
            }
        });
}

template <typename Archive, typename Parameters> void transferView(Archive& archive, Parameters& view) {
    archive.real(view.amplitudeX, positiveFinite);
    archive.real(view.amplitudeY, positiveFinite);
    archive.real(view.centreX, finiteValue);
    archive.real(view.centreY, finiteValue);
    archive.real(view.axesX, finiteValue);
    archive.real(view.axesY, finiteValue);
    archive.real(view.scaleX, positiveFinite);
    archive.real(view.scaleY, positiveFinite);
    archive.colour(view.backgroundBrush.colour);
    archive.pen(view.axesPen);
}

template <typename Archive, typename Def> void transferRecord(Archive& archive, Def& function) {
    archive.name(function.name);
    archive.expression(function.expression);
    archive.derived(function.derivative1, function, 1);
    archive.derived(function.derivative2, function, 2);
    archive.curves(function.curves);
    archive.real(function.step, validStep);
    // An interval end may be UndefinedValue ("SCREEN") or an overflowed -inf typed by the user.
    archive.real(function.intervalFrom, notNaN);
    archive.real(function.intervalTo, notNaN);
    archive.flag(function.traced);
    archive.flag(function.visible);
    archive.byte(function.nature, validNature);
    archive.flag(function.recomputeOnZoom);
    archive.flag(function.continueAtSingularities);
    archive.flag(function.stopOnRightButton);
    archive.flag(function.stopNearStart);
    archive.flag(function.stopNearDrawn);
    archive.kind(function.kind, function.nature);
    archive.pen(function.pen);
    archive.endRecord(function);
}

void FileWriter::functions(const FunctionList& list) {
    count(static_cast<std::size_t>(list.count()), SaveProblem::TooManyFunctions);
    for (const auto& item : list) {
        if (!ok) return;
        function = item.get();
        transferRecord(*this, *item);
        checkSize();
    }
    if (ok) function = nullptr;
}

// The bytes of the view, the fields of every record and every stored point, exactly, and room
// for formulas of a few hundred characters: a file of ten million points (300 MB) is then
// written into one allocation instead of growing through copies of itself.
std::size_t expectedSize(const FunctionList& functions) {
    constexpr std::size_t FormulaRoom = 3 * 256;
    std::size_t size = 8 * RealBytes + 3 * 2 + 4 * 2 + 2;
    for (const auto& function : functions) {
        size += MinimumRecordBytes + function->name.size() + FormulaRoom;
        for (const auto& curve : function->curves) {
            // The joining point of two pieces is stored in both.
            const std::size_t pieces = storedPieces(curve->size());
            size += pieces * CurveBytes + (curve->empty() ? 0 : (curve->size() + pieces - 1) * PointBytes);
        }
    }
    return size;
}

// The extension block after the last record; none when the state has no extension data.
void appendExtensions(FileWriter& writer, const FunctionList& functions, const ParameterTable& parameters) {
    if (const FunctionDef* unstorable = unstorableIntegrator(functions)) {
        writer.function = unstorable;
        writer.fail(SaveProblem::UnstorableValue);
        return;
    }
    ExtensionBlock block;
    if (std::optional<std::string> integrators = integratorSection(functions))
        block.add(ExtensionTag::Integrators, std::move(*integrators));
    if (std::optional<std::string> section = parameterSection(functions, parameters)) {
        block.add(ExtensionTag::Parameters, std::move(*section));
        // What made the curves matters only to a parameter's change. A picture of so many runs
        // that the block would pass what a reader takes keeps its curves without them.
        if (std::optional<std::string> origins = originSection(functions);
            origins && block.encodedSize() + origins->size() + ExtensionBlock::SectionHeaderBytes <=
                           ExtensionBlock::MaxBytes)
            block.add(ExtensionTag::Origins, std::move(*origins));
    }
    block.appendTo(writer.bytes);
}

} // namespace

// A curve longer than a point count can say is stored as consecutive curves of at most
// MaxCount points, each starting on the last point of the one before, so the picture stays
// whole: 65536 points become 65535 and 2.
std::size_t storedPieces(std::size_t points) {
    if (points <= MaxCount) return 1;
    return 1 + (points - MaxCount + (MaxCount - 2)) / (MaxCount - 1);
}

FunctionFileBytes encodeFunctionFile(const PlotView& view, const FunctionList& functions,
                                     const VariableCells& cells, std::size_t largest) {
    try {
        FileWriter writer(cells, largest);
        writer.bytes.reserve(std::min(largest, expectedSize(functions)));
        transferView(writer, view);
        writer.functions(functions);
        if (writer.ok) appendExtensions(writer, functions, cells.parameters);
        writer.checkSize();
        if (!writer.ok) return {std::nullopt, writer.problem, writer.function};
        return {std::move(writer.bytes), SaveProblem::None, nullptr};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, SaveProblem::NoMemory, nullptr};
    }
}

std::optional<std::string> writeFunctionFile(const PlotView& view, const FunctionList& functions,
                                             const VariableCells& cells) {
    return std::move(encodeFunctionFile(view, functions, cells).bytes);
}

namespace {

// The extension block that follows the last record, read whole and checked before any of
// its sections is applied to the list.
bool readExtensions(PieceReader& source, FunctionFileContents& contents) {
    FunctionList& functions = contents.functions;
    const std::uint64_t left = source.left();
    if (left == 0 || left > ExtensionBlock::MaxBytes) return false;
    const unsigned char* raw = source.take(static_cast<std::size_t>(left));
    if (!raw) return false;
    const ExtensionBlock::Read read =
        ExtensionBlock::read({reinterpret_cast<const char*>(raw), static_cast<std::size_t>(left)});
    if (!read.block || !source.atEnd()) return false;
    if (const std::string* parameters = read.block->find(ExtensionTag::Parameters)) {
        contents.parameters = readParameterSection(*parameters, functions.count());
        if (!contents.parameters) return false;
    }
    if (const std::string* origins = read.block->find(ExtensionTag::Origins);
        origins && !applyOriginSection(*origins, functions))
        return false;
    const std::string* integrators = read.block->find(ExtensionTag::Integrators);
    return !integrators || applyIntegratorSection(*integrators, functions);
}

std::optional<FunctionFileContents> readFrom(PieceReader& source, const VariableCells& cells) {
    // Every count is checked against the bytes left, so memory stays proportional to the
    // file; an allocation can still fail for a huge file on a small machine.
    try {
        FileReader reader(source, cells);
        FunctionFileContents contents;
        transferView(reader, contents);
        reader.records(
            contents.functions, MinimumRecordBytes, [] { return std::make_unique<FunctionDef>(makeBlank()); },
            [&reader](FunctionDef& function) { transferRecord(reader, function); });
        // No template means no list to open into.
        if (!reader.ok || contents.functions.empty()) return std::nullopt;
        if (!reader.atEnd() && !readExtensions(source, contents)) return std::nullopt;
        return contents;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<FunctionFileContents> readFunctionFile(std::string_view bytes, const VariableCells& cells) {
    if (bytes.size() > MaxFileSize) return std::nullopt;
    PieceReader source(bytes);
    return readFrom(source, cells);
}

std::optional<FunctionFileContents> readFunctionFileAt(const std::string& path, const VariableCells& cells,
                                                       std::size_t chunk) {
    std::optional<PieceReader> source = PieceReader::open(path, chunk);
    if (!source) return std::nullopt;
    std::optional<FunctionFileContents> contents = readFrom(*source, cells);
    errno = contents ? 0 : source->error();
    return contents;
}

void applyToView(const FunctionFileContents& contents, PlotView& view) {
    view.parameters() = contents;
}

} // namespace drovan
