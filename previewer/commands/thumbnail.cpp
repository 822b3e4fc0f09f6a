#include "thumbnail.h"

#include "command_line.h"
#include "standard_error.h"

#include <wx/image.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace pelorinpr {

namespace fs = std::filesystem;

std::string ThumbnailSceneRefusal(const std::string& scenePath) {
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(scenePath, error);
    // A scene that cannot be read fails as the load tells it.
    if (error || bytes <= kThumbnailLargestScene) return {};
    return "no thumbnail of " + scenePath + ": it is larger than the 100 MB (" +
           std::to_string(kThumbnailLargestScene) + " bytes) a thumbnail reads";
}

int FitThumbnail(const std::string& path, int size) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const auto fail = [&path](const std::string& why) {
        std::remove(path.c_str());
        TellOnStandardError("no thumbnail: " + why);
        return 1;
    };
    wxImage picture;
    if (!picture.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return fail("cannot read the picture taken");
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    if (width <= size && height <= size) return 0;
    const double scale = static_cast<double>(size) / std::max(width, height);
    picture.Rescale(std::max(1, static_cast<int>(width * scale + 0.5)), std::max(1, static_cast<int>(height * scale + 0.5)),
                    wxIMAGE_QUALITY_HIGH);
    // Written beside the picture and renamed over it: a file manager never
    // finds half a picture.
    std::string smaller = (fs::path(path).parent_path() / ".pelorinpr-thumbnail-XXXXXX").string();
    const int fd = ::mkstemp(smaller.data());
    if (fd < 0) return fail("cannot write beside " + path);
    // Readable as any picture the program writes, not only by its owner.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    if (!picture.SaveFile(wxString::FromUTF8(smaller), wxBITMAP_TYPE_PNG) ||
        std::rename(smaller.c_str(), path.c_str()) != 0) {
        std::remove(smaller.c_str());
        return fail("cannot write " + path);
    }
    return 0;
}

}  // namespace pelorinpr
