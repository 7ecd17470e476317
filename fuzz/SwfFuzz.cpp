#include "FuzzSupport.h"

#include "platform/flash/SwfHeader.h"
#include "platform/flash/SwfPlayOnce.h"

#include <cstdlib>

// Movie files for the header reader and the play-once rewriter. A rewrite must
// be a sound plain movie: "FWS", the version kept, a stated length that is its
// length, and a header that reads again with the same stage and frames.
namespace {

constexpr qsizetype kMaxRewrite = 4 * 1024 * 1024;

void checkRewrite(const platform::SwfHeader& original, const QByteArray& movie)
{
    const platform::SwfHeaderRead read = platform::readSwfHeader(movie);
    if (!read.header || !movie.startsWith("FWS") || movie.size() > kMaxRewrite)
        std::abort();
    const platform::SwfHeader& header = *read.header;
    if (header.declaredLength != quint32(movie.size()) || header.version != original.version
        || header.frameCount != original.frameCount || header.frameRate != original.frameRate
        || header.widthTwips() != original.widthTwips() || header.heightTwips() != original.heightTwips())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = fuzzsupport::bytesOf(data, size);
    const platform::SwfHeaderRead read = platform::readSwfHeader(file);
    if (read.header.has_value() == !read.error.isEmpty())
        std::abort();
    const auto movie = platform::playOnceMovie(file, kMaxRewrite);
    if (movie && !read.header)
        std::abort();
    if (movie)
        checkRewrite(*read.header, *movie);
    return 0;
}
