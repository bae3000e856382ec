// Little CMS contexts of our own, one per file read, so that the library reports nothing itself.
#pragma once

#include <lcms2.h>

#include <memory>
#include <string>
#include <type_traits>

struct LcmsContextDeleter {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
using LcmsContext = std::unique_ptr<std::remove_pointer_t<cmsContext>, LcmsContextDeleter>;

// A context whose error handler keeps the library's first message in `message`, for the error we
// raise; null when Little CMS could not start. The string must outlive the context.
LcmsContext ContextKeepingFirstMessage(std::string& message);
