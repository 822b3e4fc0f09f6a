/*
 * Measures how far a screenshot is from a reference picture, in per cent of the pixels.
 * ReferenceRefusal can run before the screenshot is taken, as it needs only the two paths;
 * CompareWithReference needs the finished file at the out path. Both use DifferencePicturePath, so
 * the path checked for overwriting is the one written later.
 */
#include "reference_comparison.h"

#include "picture_difference.h"
#include "png_file.h"
#include "standard_error.h"

#include <cstdio>
#include <filesystem>

namespace pelorinpr {
namespace {

namespace fs = std::filesystem;

// Compares the files themselves, so a link or another spelling of the path counts as the same
// file. A path that does not exist yet gives false: a screenshot not yet written cannot be the
// reference.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

std::string SizeText(const Picture& picture) {
    return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

void PrintPercent(double percent) { std::printf("%.4f\n", percent); }

}  // namespace

// "shots/a.png" gives "shots/a.diff.png"; "a.Png" or a name without extension keeps its whole
// name: "a.Png.diff.png".
std::string DifferencePicturePath(const std::string& out) {
    const fs::path path(out);
    const std::string extension = path.extension().string();
    const bool png = extension.size() == 4 && (extension == ".png" || extension == ".PNG");
    return png ? (path.parent_path() / (path.stem().string() + ".diff.png")).string() : out + ".diff.png";
}

std::string ReferenceRefusal(const std::string& reference, const std::string& out) {
    std::string error;
    if (!ReadPng(reference, error)) return "cannot read the reference " + reference + ": " + error;
    if (SameFile(reference, out) || SameFile(reference, DifferencePicturePath(out))) {
        return "the reference " + reference + " would be overwritten by the screenshot or its differences";
    }
    return {};
}

int CompareWithReference(const std::string& out, const std::string& reference, double tolerance) {
    std::string error;
    const std::optional<Picture> taken = ReadPng(out, error);
    if (!taken) {
        TellOnStandardError("cannot read the screenshot " + out + ": " + error);
        return 1;
    }
    const std::optional<Picture> wanted = ReadPng(reference, error);
    if (!wanted) {
        TellOnStandardError("cannot read the reference " + reference + ": " + error);
        return 1;
    }
    const std::optional<PictureDifference> difference = ComparePictures(*taken, *wanted);
    if (!difference) {
        PrintPercent(100.0);
        TellOnStandardError("the screenshot is " + SizeText(*taken) + " pixels, the reference " + SizeText(*wanted));
        return 1;
    }
    PrintPercent(difference->Percent());
    const std::string differences = DifferencePicturePath(out);
    if (const std::string written = WritePng(differences, difference->image); !written.empty()) {
        TellOnStandardError("cannot write " + differences + ": " + written);
        return 1;
    }
    // Uses the unrounded value: 0.00004 per cent prints as 0.0000 and still exceeds a tolerance of
    // 0.
    return difference->Percent() <= tolerance ? 0 : 1;
}

}  // namespace pelorinpr
