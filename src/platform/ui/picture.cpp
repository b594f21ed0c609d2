// Picture files through stb_image, always decoded to four channels.
#include "platform/ui/picture.h"

#include <stb/stb_image.h>

#include <cstring>

namespace iron {

// Decodes the file with stb_image and copies the pixels into the Picture's own vector, so the
// decoder's buffer can be freed before returning.
std::shared_ptr<const Picture> loadPicture(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        if (error)
            *error = path + ": cannot read the picture (" + (why ? why : "unknown reason") + ")";
        return nullptr;
    }
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    // `channels` holds the file's own count, while the decoded data has the four requested.
    // Widening before multiplying avoids int overflow.
    p->pixels.resize(size_t(w) * size_t(h) * 4);
    std::memcpy(p->pixels.data(), data, p->pixels.size());
    stbi_image_free(data);
    return p;
}

}  // namespace iron
