/*
 * Routes Little CMS errors into the caller's string, carried as the context's user data.
 */
#include "lcms_context.h"

namespace {

void KeepFirstMessage(cmsContext context, cmsUInt32Number, const char* text)
{
    auto& message = *static_cast<std::string*>(cmsGetContextUserData(context));
    if (message.empty() && text)
        message = text;
}

}  // namespace

LcmsContext ContextKeepingFirstMessage(std::string& message)
{
    LcmsContext context(cmsCreateContext(nullptr, &message));
    // A null context means the global one, whose handler would be replaced.
    if (context)
        cmsSetLogErrorHandlerTHR(context.get(), KeepFirstMessage);
    return context;
}
