// The colour engine: colour patches, the table that owns them, conversion between
// CIE L*a*b*, CIE XYZ and sRGB, the CIEDE2000 difference, ranks and ordering.
// Plain C++ on purpose: the window, the tests, the benchmarks and the fuzzers all link it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "difference_formulas.h"

// One colour in every form the program shows.
struct FPatch {
    std::string Name;        // bytes from the scale file, no encoding conversion
    uint32_t Color = 0;      // display colour 0x00BBGGRR, red in the low byte
    float L = 0, a = 0, b = 0;
    float R = 0, G = 0, B = 0;  // companded sRGB, 1.0 = full intensity, never clamped
    float X = 0, Y = 0, Z = 0;  // relative to the table's LabWhite, Y = 1 for the white
    float DeltaE = 0;
    int32_t Rank = 0;        // place in ascending DeltaE order, from 0
    int32_t Index = 0;       // position when added: file order, never changed afterwards
    std::string HexColor;    // "#RRGGBB" of the clamped display colour
    bool Clipped = false;    // a channel byte left 0..255 in the last DisplayColor/UpdateHexColor

    friend bool operator==(const FPatch&, const FPatch&) = default;
};

// Raised by the arithmetic of the engine: "Floating point overflow",
// "Floating point division by zero" or "Invalid floating point operation".
class FloatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline const char* const FloatOverflowMessage = "Floating point overflow";
inline const char* const FloatDivideByZeroMessage = "Floating point division by zero";
inline const char* const FloatInvalidMessage = "Invalid floating point operation";

// Raised by PatchTable::Patch for a position outside the list: "List index out of bounds (%d)".
class ListIndexError : public std::out_of_range {
public:
    explicit ListIndexError(int32_t index);
};

// Nine floats m0..m8 held row by row. Applying a matrix to a vector u multiplies from the left:
// (u0·m0 + u1·m3 + u2·m6, u0·m1 + u1·m4 + u2·m7, u0·m2 + u1·m5 + u2·m8).
using Matrix3x3 = std::array<float, 9>;
using Vector3 = std::array<float, 3>;  // X, Y, Z of a white point

// The list points to patches the table's store holds, so reordering moves pointers and a
// reference from Patch() stays valid until Clear() or the table's destruction.
using PatchList = std::vector<FPatch*>;

// Sort codes of PatchTable::Sort and ComparePatches.
enum SortCode : int32_t { SortByDeltaE = 0, SortByName = 1, SortByIndex = 2 };

// The RGB working-space code of sRGB, the only working space.
constexpr int32_t WorkingSpaceSRGB = 14;

class PatchStore;

class PatchTable {
public:
    PatchTable();
    ~PatchTable();
    PatchTable(const PatchTable&) = delete;
    PatchTable& operator=(const PatchTable&) = delete;

    // List operations.
    void Clear();
    int32_t AddPatch();
    // Appends `count` patches as the table's store holds them and puts their addresses in
    // `taken`; returns the position of the first. Each is to be set up with StartFresh, which
    // any thread may do while more patches are appended.
    int32_t TakePatches(int32_t count, std::vector<FPatch*>& taken);
    // Room for `count` more patches: their memory comes from this thread, and taking them
    // allocates nothing.
    void Reserve(int32_t count);
    // A taken patch with the values of a new FPatch, at position `index`; its name keeps its
    // memory.
    static void StartFresh(FPatch& patch, int32_t index);
    FPatch& Patch(int32_t i);
    int32_t Count() const;

    // Display colour and hex text from R, G, B; both set Clipped, neither writes Color.
    static uint32_t DisplayColor(FPatch& p);
    static void UpdateHexColor(FPatch& p);

    // Conversion state.
    void SetWorkingSpace(int32_t code);
    void SetupLabWhite();
    void SetupWorkingSpace();
    void SetupCompanding();
    void SetupAdaptation();

    // Conversions.
    void LabToRgbAll();
    void RgbToLabAll();
    void LabToXyz(FPatch& p) const;
    uint32_t XyzToRgb(FPatch& p) const;
    void RgbToXyz(FPatch& p) const;
    void XyzToLab(FPatch& p) const;
    float Compand(float linear) const;
    float Linearize(float companded) const;

    static void Invert3x3(const Matrix3x3& source, Matrix3x3& destination);
    static float Determinant3x3(const Matrix3x3& m);
    static void Transpose3x3(Matrix3x3& m);

    // Difference, ranks and ordering.
    static float DeltaE2000(float L1, float a1, float b1, float L2, float a2, float b2);
    void ComputeDeltaE(float L, float a, float b, const DifferenceFormula& formula = {});  // ComputeDifferences, then AssignRanks
    // Every patch's difference, by the formula, from the given colour as the sample.
    void ComputeDifferences(float L, float a, float b, const DifferenceFormula& formula = {});
    void AssignRanks();
    void Sort(int32_t mode);

    // Fields, in the order of the record.
    int32_t SortMode;
    float Epsilon;       // CIE ε = 216/24389
    float Kappa;         // CIE κ = 24389/27
    float KappaEpsilon;  // κ·ε = 8
    Vector3 LabWhite;
    Vector3 SpaceWhite;
    Matrix3x3 AdaptMatrix;
    Matrix3x3 AdaptInverse;
    Matrix3x3 XyzToRgbMatrix;
    Matrix3x3 RgbToXyzMatrix;
    float Gamma;
    PatchList Patches;
    int32_t WorkingSpace;

private:
    std::unique_ptr<PatchStore> store_;  // where the patches live
};

// The order the last Sort of any table asked for; ComparePatches reads it.
extern int32_t CompareMode;

// Negative when the patch at position i goes first, 0 when the two count as equal.
int32_t ComparePatches(const PatchList& list, int32_t i, int32_t j);

// The patches at ranks 0 .. count-1 in rank order, or all when the table holds fewer.
std::vector<const FPatch*> FirstRanked(const PatchTable& table, int32_t count);

// Case-insensitive comparison of two names for sort code 1: negative, 0 or positive.
// The default works on bytes; the window installs one that follows the user's locale.
using NameComparer = int (*)(const std::string& left, const std::string& right);
void SetNameComparer(NameComparer comparer);
