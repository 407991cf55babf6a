// The callback block: help and directory entries, and its installation into
// a filter context.
#include <cstdlib>
#include <cstring>

#include "imageload/filter_callbacks.h"
#include "filter_files.h"
#include "platform/help.h"
#include "platform/window_model.h"

namespace imageload {
namespace {

// The context the callbacks in this file read. InitFilterCallbacks and MakeFilterContextCurrent
// set it, and ForgetFilterContext clears it when that context goes away.
FilterContext* g_current = nullptr;

// The help-file entry's buffer has no length: what it writes is kept to the
// size of a path buffer, which is what callers give it.
constexpr std::size_t kPathBufferSize = 260;

}  // namespace

FilterContext* CurrentFilterContext() { return g_current; }

void MakeFilterContextCurrent(FilterContext* context) { g_current = context; }

// Writes the module's help directory followed by kHelpFileName into the caller's buffer, and
// returns 1 whenever a buffer is given. The first and last arguments are not read.
std::int32_t HelpFileName(std::int32_t, char* buffer, std::int32_t) {
    if (!buffer) return 1;
    // A module that never set its directory gets the help file's name alone.
    const char* directory = g_current && g_current->helpDirectory ? g_current->helpDirectory : "";
    std::string name = std::string(directory) + kHelpFileName;
    // Cuts the name to 259 characters so that, with its terminator, it fits kPathBufferSize.
    // Example: a 300-character result is resized to 259, and memcpy then copies 260 bytes.
    if (name.size() >= kPathBufferSize) name.resize(kPathBufferSize - 1);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 1;
}

// Looks up the help resource with this id in the given instance. When it is found and helpInfo is
// given, opens help for the window stored in helpInfo[3]. Returns 1 even when no resource is
// found.
std::int32_t ContextHelp(const void* instance, const char* helpFile, std::int32_t,
                         const std::uintptr_t* helpInfo, std::uint32_t id) {
    const std::uint8_t* data = platform::FindResourceData(instance, kHelpResourceType, id);
    if (data && helpInfo) {
        platform::WinHelp(reinterpret_cast<const platform::Window*>(helpInfo[3]), helpFile,
                          platform::kHelpDialogItem, data);
    }
    return 1;
}

std::int32_t ContextMenuHelp(const void* instance, const char* helpFile, const void* window, std::uint32_t point,
                             std::uint32_t id) {
    const auto* target = static_cast<const platform::Window*>(window);
    // The low 16 bits of point hold x and the high 16 bits hold y. Each is read as signed, so
    // positions left of or above the screen origin stay negative.
    const platform::Point at{static_cast<std::int16_t>(point & 0xFFFF), static_cast<std::int16_t>(point >> 16)};
    // Returns 0 when there is no window or the point lies outside its client area. Help is then
    // not shown.
    if (!target || !platform::ClientRectOnScreen(*target).Contains(at)) return 0;
    if (const std::uint8_t* data = platform::FindResourceData(instance, kHelpResourceType, id)) {
        platform::WinHelp(target, helpFile, platform::kHelpContextMenu, data);
    }
    return 1;
}

// Reports no directory: a given buffer becomes an empty string of zeros, and the call returns 0.
std::int32_t DirectoryQuery(char* buffer, std::int32_t length) {
    if (buffer && length > 0) std::memset(buffer, 0, static_cast<std::size_t>(length));
    return 0;
}

// Makes the context current first. Any earlier block is freed, so calling this twice does not
// leak. The new block is zero-filled, and the file callbacks go onto the context itself. Returns 0
// for a null context or a failed allocation, and in that case the old block is already gone.
std::int32_t InitFilterCallbacks(FilterContext* context) {
    if (!context) return 0;
    g_current = context;
    FreeFilterCallbacks(context);
    auto* block = static_cast<FilterCallbackBlock*>(std::calloc(1, sizeof(FilterCallbackBlock)));
    if (!block) return 0;
    block->helpFileName = HelpFileName;
    block->contextHelp = ContextHelp;
    block->contextMenuHelp = ContextMenuHelp;
    block->directory = DirectoryQuery;
    context->callbacks = block;
    InstallFileCallbacks(context);
    return 1;
}

void FreeFilterCallbacks(FilterContext* context) {
    if (!context) return;
    // Nulls the pointer after freeing it, so a second call frees null and does nothing.
    std::free(context->callbacks);
    context->callbacks = nullptr;
}

void ForgetFilterContext(const FilterContext* context) {
    // Clears the current pointer only when it is this context. Releasing a context that is not
    // current leaves the current one in place.
    if (g_current == context) g_current = nullptr;
}

}  // namespace imageload
