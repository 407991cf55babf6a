// Outputs made aside and renamed into place as one step.
#include "platform/staged_outputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/staged_files.h"

namespace platform {

// Destruction removes every temporary still staged, so outputs never put in place leave no files
// behind.
StagedOutputs::~StagedOutputs() {
    RemoveFrom(0);
}

// On failure CreateStagedBeside's negative result is returned and nothing is recorded, so no later
// rename or removal touches that path.
int StagedOutputs::Create(const std::string& finalPath) {
    Output output{{}, finalPath, -1};
    const int descriptor = CreateStagedBeside(finalPath, &output.temporary, &output.slot);
    if (descriptor >= 0) outputs_.push_back(std::move(output));
    return descriptor;
}

// Renames in creation order; the last output is noted as the result and earlier ones as beside it.
// The first failed rename removes that temporary and all later ones, while earlier renames stay in
// place.
bool StagedOutputs::PutInPlace() {
    const SignalsHeld held;
    for (size_t i = 0; i < outputs_.size(); ++i) {
        if (std::rename(outputs_[i].temporary.c_str(), outputs_[i].final.c_str()) != 0) {
            const int cause = errno;
            // RemoveFrom calls unlink, which can change errno, so the rename's cause is saved and
            // restored.
            RemoveFrom(i);
            errno = cause;
            return false;
        }
        UnstageFile(outputs_[i].slot);
        NotePlaced(outputs_[i].final.c_str(), i + 1 == outputs_.size() ? Placed::kResult : Placed::kBeside);
    }
    outputs_.clear();
    return true;
}

void StagedOutputs::RemoveFrom(size_t first) {
    for (size_t i = first; i < outputs_.size(); ++i) {
        ::unlink(outputs_[i].temporary.c_str());
        UnstageFile(outputs_[i].slot);
    }
    outputs_.clear();
}

}  // namespace platform
