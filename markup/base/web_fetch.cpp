// The calling order of the web-access library.
#include "markup/web_fetch.h"

#include "markup/url_mapper.h"
#include "path_form.h"
#include "platform/latin1_text.h"
#include "platform/path_queries.h"
#include "platform/web_access.h"

namespace markup {

namespace {

// A URL of a web or FTP server: "file:" and scheme-less URLs name local
// files, and a URL without a host names no server.
bool NamesRemoteServer(const String& url) {
    URLSpec spec;
    if (!spec.Parse(url) || spec.HostRef().IsEmpty()) return false;
    return spec.Kind() == kSchemeHttp || spec.Kind() == kSchemeFtp ||
           platform::lstrcmpiA(spec.SchemeTextRef().Text(), "https:") == 0;
}

// The file lies below the mapper's cache folder (with its "." and ".."
// resolved): the only place a fetch may write.
bool InCacheFolder(const String& localPath) {
    const String& root = URLMapper::Instance().RootFolder();
    if (root.IsEmpty()) return false;
    const String path = detail::Folded(detail::NormalizedPath(localPath));
    const String folder = detail::Folded(root);
    return path.Length() > folder.Length() && detail::HasPrefix(path, folder);
}

}  // namespace

bool FetchIfMissing(const String& url, const String& localPath, std::int32_t sessionKind) {
    if (localPath.IsEmpty()) return false;
    if (FileExists(localPath)) return true;
    // A local file is read where it lies or not at all: fetching it would
    // write beside it (the library's temporary file, its folders).
    if (!NamesRemoteServer(url) || !InCacheFolder(localPath)) return false;
    platform::WebAccessLibrary& web = platform::WebAccessLibrary::Get();
    const std::int32_t session = web.BeginSession(0, sessionKind, 0);
    const std::int32_t result = web.GetURL(session, url.Text(), localPath.Text());
    // Ended whatever the outcome, so a failed fetch does not keep its session.
    web.EndSession(session);
    if (result < 0 || result > 399) {
        // The file did not exist before; whatever stands there now is no
        // document and must not be taken for one later.
        platform::RemoveFile(localPath.Text());
        return false;
    }
    return FileExists(localPath);
}

}  // namespace markup
