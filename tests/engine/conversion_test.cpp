// Conversion between L*a*b*, XYZ and sRGB, and the matrices behind it. Expected values are
// printed to seven significant digits unless a row says otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Unitpatches.h"

namespace {

// Half a unit in the seventh significant digit: the most a correctly printed value is off.
double SevenDigits(double printed)
{
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - 6);
}

void ExpectPrinted(float actual, double printed)
{
    EXPECT_NEAR(actual, printed, SevenDigits(printed));
}

// Element (row, column) of a matrix in the usual sense, where the vector is a column on the
// right; the storage convention multiplies from the left, so it holds the transpose.
float Usual(const Matrix3x3& m, size_t row, size_t column)
{
    return m[3 * column + row];
}

Vector3 Times(const Matrix3x3& m, const Vector3& v)
{
    Vector3 result;
    for (size_t i = 0; i < 3; ++i)
        result[i] = static_cast<float>(double(Usual(m, i, 0)) * v[0] + double(Usual(m, i, 1)) * v[1] +
                                       double(Usual(m, i, 2)) * v[2]);
    return result;
}

template <typename Action>
std::string ErrorOf(Action action)
{
    try {
        action();
    } catch (const FloatError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ConversionSetup, MatricesHoldThePrintedValues)
{
    const PatchTable table;
    struct Case {
        const char* name;
        const Matrix3x3& matrix;
        std::array<double, 9> usual;  // row by row
    };
    const Case cases[] = {
        {"RgbToXyzMatrix", table.RgbToXyzMatrix,
         {0.4124563, 0.3575761, 0.1804375, 0.2126728, 0.7151521, 0.0721750, 0.01933389, 0.1191920,
          0.9503042}},
        {"XyzToRgbMatrix", table.XyzToRgbMatrix,
         {3.240455, -1.537139, -0.4985316, -0.9692661, 1.876011, 0.04155603, 0.05564337, -0.2040258,
          1.057225}},
        {"AdaptInverse", table.AdaptInverse,
         {0.9869929, -0.1470543, 0.1599627, 0.4323052, 0.5183603, 0.04929123, -0.008528667,
          0.04004282, 0.9684867}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < 9; ++i) {
            SCOPED_TRACE(std::string(c.name) + " element " + std::to_string(i));
            ExpectPrinted(Usual(c.matrix, i / 3, i % 3), c.usual[i]);
        }
    }
}

TEST(ConversionSetup, SetWorkingSpaceRebuildsEveryValue)
{
    const PatchTable fresh;
    PatchTable table;
    table.LabWhite.fill(0);
    table.SpaceWhite.fill(0);
    table.AdaptMatrix.fill(0);
    table.AdaptInverse.fill(0);
    table.XyzToRgbMatrix.fill(0);
    table.RgbToXyzMatrix.fill(0);
    table.Gamma = 0;

    table.SetWorkingSpace(WorkingSpaceSRGB);

    EXPECT_EQ(table.LabWhite, fresh.LabWhite);
    EXPECT_EQ(table.SpaceWhite, fresh.SpaceWhite);
    EXPECT_EQ(table.AdaptMatrix, fresh.AdaptMatrix);
    EXPECT_EQ(table.AdaptInverse, fresh.AdaptInverse);
    EXPECT_EQ(table.XyzToRgbMatrix, fresh.XyzToRgbMatrix);
    EXPECT_EQ(table.RgbToXyzMatrix, fresh.RgbToXyzMatrix);
    EXPECT_EQ(table.Gamma, -2.2f);
}

// L* 82, a* 11, b* 41 followed through every stage; each stage starts from the float the
// previous one produced, so a wrong matrix or a wrong storage order shows where it happens.
TEST(LabToRgb, WorkedExampleStepByStep)
{
    const PatchTable table;
    FPatch p;
    p.L = 82;
    p.a = 11;
    p.b = 41;
    const auto expectAll = [](const Vector3& actual, const std::array<double, 3>& printed) {
        for (size_t i = 0; i < 3; ++i)
            ExpectPrinted(actual[i], printed[i]);
    };

    table.LabToXyz(p);  // fy 0.8448276, fx 0.8668276, fz 0.6398276, all on the cube branch
    expectAll({p.X, p.Y, p.Z}, {0.6232015, 0.6029819, 0.2413679});

    const Vector3 labWhiteCones = Times(table.AdaptMatrix, table.LabWhite);
    const Vector3 spaceWhiteCones = Times(table.AdaptMatrix, table.SpaceWhite);
    const Vector3 cones = Times(table.AdaptMatrix, {p.X, p.Y, p.Z});
    expectAll(labWhiteCones, {0.9741211, 1.029512, 0.9174864});
    expectAll(spaceWhiteCones, {0.9414285, 1.040418, 1.089533});
    expectAll(cones, {0.6795052, 0.5745419, 0.2314507});

    Vector3 adaptedCones;
    for (size_t i = 0; i < 3; ++i)
        adaptedCones[i] = static_cast<float>(double(spaceWhiteCones[i]) / labWhiteCones[i] * cones[i]);
    expectAll(adaptedCones, {0.6567003, 0.5806278, 0.2748521});

    const Vector3 adapted = Times(table.AdaptInverse, adaptedCones);
    expectAll(adapted, {0.6067408, 0.5984172, 0.2838398});

    const Vector3 linear = Times(table.XyzToRgbMatrix, adapted);
    expectAll(linear, {0.9047627, 0.5463392, 0.2117511});

    const Vector3 companded = {table.Compand(linear[0]), table.Compand(linear[1]),
                               table.Compand(linear[2])};
    EXPECT_EQ(table.XyzToRgb(p), 0x007EC3F4u);
    EXPECT_EQ((Vector3{p.R, p.G, p.B}), companded);
    expectAll(companded, {0.9569101, 0.7650905, 0.4975181});
    expectAll({p.X, p.Y, p.Z}, {0.6232015, 0.6029819, 0.2413679});  // adapted values stay local
}

constexpr double NotPrinted = std::numeric_limits<double>::quiet_NaN();

struct LabCase {
    const char* name;
    float L, a, b;
    std::array<double, 3> rgb;
    double tolerance;  // 0: the seven printed digits
    uint32_t color;
    const char* hex;
    bool clipped;
};

const LabCase kLabCases[] = {
    {"worked example", 82, 11, 41, {0.9569101, 0.7650905, 0.4975181}, 0, 0x007EC3F4, "#F4C37E", false},
    // Rounding residues around 0, some negative, truncate to 0 without a clip.
    {"black", 0, 0, 0, {0, 0, 0}, 1e-8, 0x00000000, "#000000", false},
    {"red beyond sRGB", 50, 80, 80, {0.9467632, -0.1077854, -0.1090831}, 0, 0x000000F1, "#F10000", true},
    {"blue with a negative red", 30, 0, -90, {-0.4672271, 0.3149520, 0.8497245}, 0, 0x00D85000,
     "#0050D8", true},
    {"green above 1", 90, -80, 80, {NotPrinted, 1.023214, NotPrinted}, 0, 0x0023FF31, "#31FF23", true},
    // Red and blue land on the largest float below 1.0, which truncates to 254.
    {"white", 100, 0, 0, {1, 1, 1}, 1e-6, 0x00FEFFFE, "#FEFFFE", false},
};

TEST(LabToRgb, ChannelsBytesAndClipping)
{
    for (const auto& c : kLabCases) {
        SCOPED_TRACE(c.name);
        PatchTable table;
        FPatch& p = table.Patch(table.AddPatch());
        p.L = c.L;
        p.a = c.a;
        p.b = c.b;
        table.LabToRgbAll();
        const float channels[] = {p.R, p.G, p.B};
        for (size_t i = 0; i < 3; ++i) {
            if (!std::isnan(c.rgb[i])) {
                EXPECT_NEAR(channels[i], c.rgb[i], c.tolerance > 0 ? c.tolerance : SevenDigits(c.rgb[i]));
            }
        }
        EXPECT_EQ(p.Color, c.color);
        EXPECT_EQ(p.HexColor, c.hex);
        EXPECT_EQ(p.Clipped, c.clipped);
    }
}

// 8/κ equals (24/116)³ in exact arithmetic; in floats the two branches differ in the last bits
// (0.008856451 against the cube's 0.008856452), so Y shows which one ran.
TEST(LabToXyz, LOfExactly8TakesTheLinearBranch)
{
    const PatchTable table;
    FPatch p;
    p.L = 8;
    table.LabToXyz(p);
    EXPECT_EQ(p.Y, static_cast<float>(8.0 / table.Kappa));
}

TEST(RgbToLab, WhiteAndRed)
{
    struct Case {
        const char* name;
        Vector3 rgb;
        std::array<double, 3> lab;
        double tolerance;
        uint32_t color;
        const char* hex;
    };
    const Case cases[] = {
        {"white", {1, 1, 1}, {100, 0, 0}, 1e-4, 0x00FFFFFF, "#FFFFFF"},
        {"red", {1, 0, 0}, {53.8728, 80.7653, 68.7727}, 0.5e-4, 0x000000FF, "#FF0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatchTable table;
        FPatch& p = table.Patch(table.AddPatch());
        p.R = c.rgb[0];
        p.G = c.rgb[1];
        p.B = c.rgb[2];
        table.RgbToLabAll();
        EXPECT_NEAR(p.L, c.lab[0], c.tolerance);
        EXPECT_NEAR(p.a, c.lab[1], c.tolerance);
        EXPECT_NEAR(p.b, c.lab[2], c.tolerance);
        EXPECT_EQ(p.Color, c.color);
        EXPECT_EQ(p.HexColor, c.hex);
    }
}

// Lab to sRGB and back over a grid that reaches beyond sRGB: channels are never clamped, so
// every colour returns, and the single-precision steps keep it within 0.0001 (about 4e-5 seen).
TEST(RgbToLab, RoundTripReturnsTheLab)
{
    std::vector<Vector3> grid;
    for (float L = 10; L <= 90; L += 20)
        for (float a = -40; a <= 40; a += 20)
            for (float b = -40; b <= 40; b += 20)
                grid.push_back({L, a, b});
    PatchTable table;
    for (const auto& lab : grid) {
        FPatch& p = table.Patch(table.AddPatch());
        p.L = lab[0];
        p.a = lab[1];
        p.b = lab[2];
    }
    table.LabToRgbAll();
    table.RgbToLabAll();
    for (const auto& patch : table.Patches) {
        const Vector3& lab = grid[static_cast<size_t>(patch->Index)];
        SCOPED_TRACE(testing::Message() << lab[0] << " " << lab[1] << " " << lab[2]);
        EXPECT_NEAR(patch->L, lab[0], 1e-4);
        EXPECT_NEAR(patch->a, lab[1], 1e-4);
        EXPECT_NEAR(patch->b, lab[2], 1e-4);
    }
}

TEST(Curves, PrintedValuesAndRoundTrip)
{
    const PatchTable table;
    ExpectPrinted(table.Compand(0.5f), 0.7353570);
    ExpectPrinted(table.Compand(-0.5f), -0.7353570);
    const float linear = table.Linearize(0.5f);
    ExpectPrinted(linear, 0.2140411);
    EXPECT_EQ(table.Compand(linear), 0.5f);
}

TEST(Curves, NegativeValuesMirrorTheCurve)
{
    const PatchTable table;
    for (const float v : {0.001f, 0.0031308f, 0.04045f, 0.5f, 1.0f, 250.0f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(table.Compand(-v), -table.Compand(v));
        EXPECT_EQ(table.Linearize(-v), -table.Linearize(v));
    }
    EXPECT_LT(table.Compand(-1e30f), -1e10f) << "no error and no clamp";
}

// The float nearest 0.0031308 lies just above the double threshold, so it is on the power
// branch; a float threshold would put it on the linear one, seven ulps lower.
TEST(Curves, CompandThresholdIsADouble)
{
    const PatchTable table;
    const double v = 0.0031308f;
    EXPECT_EQ(table.Compand(0.0031308f), static_cast<float>(1.055 * std::pow(v, 1.0 / 2.4) - 0.055));
}

TEST(MatrixOperations, TextbookInverseAndTranspose)
{
    const Matrix3x3 m = {1, 2, 3, 0, 1, 4, 5, 6, 0};  // determinant 1: an integer inverse
    EXPECT_EQ(PatchTable::Determinant3x3(m), 1.0f);
    Matrix3x3 inverse;
    PatchTable::Invert3x3(m, inverse);
    EXPECT_EQ(inverse, (Matrix3x3{-24, 18, 5, 20, -15, -4, -5, 4, 1}));

    Matrix3x3 transposed = m;
    PatchTable::Transpose3x3(transposed);
    EXPECT_EQ(transposed, (Matrix3x3{1, 0, 5, 2, 1, 6, 3, 4, 0}));
}

TEST(MatrixOperations, SingularMatrixIsADivisionByZero)
{
    const Matrix3x3 singular = {1, 2, 3, 2, 4, 6, 0, 0, 1};
    Matrix3x3 inverse;
    EXPECT_EQ(ErrorOf([&] { PatchTable::Invert3x3(singular, inverse); }),
              "Floating point division by zero");
}

// An absurd L* stops the batch with an error. The patch keeps what was written before the
// error, and the patches after it stay unconverted.
TEST(LabToRgb, FloatErrorStopsTheBatch)
{
    struct Case {
        const char* name;
        float L;
        const char* error;
        bool xyzWritten;
    };
    const Case cases[] = {
        {"fx cubed overflows in LabToXyz", 1e20f, "Floating point overflow", false},
        // Y fits a float, but its γ cone response, about 1.03·Y, does not.
        {"a cone response overflows in XyzToRgb", 8.0569e14f, "Floating point overflow", true},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), "Invalid floating point operation",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatchTable table;
        for (const float L : {82.0f, c.L, 82.0f}) {
            FPatch& p = table.Patch(table.AddPatch());
            p.L = L;
            p.a = 11;
            p.b = 41;
        }
        EXPECT_EQ(ErrorOf([&] { table.LabToRgbAll(); }), c.error);

        EXPECT_EQ(table.Patch(0).HexColor, "#F4C37E");
        const FPatch& failed = table.Patch(1);
        EXPECT_EQ(failed.Y != 0, c.xyzWritten);
        EXPECT_EQ(failed.R, 0);
        EXPECT_EQ(failed.Color, 0u);
        EXPECT_EQ(failed.HexColor, "");
        const FPatch& after = table.Patch(2);
        EXPECT_EQ(after.Y, 0);
        EXPECT_EQ(after.HexColor, "");
    }
}

}  // namespace
