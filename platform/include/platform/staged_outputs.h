// Files written beside their final names and put in place together, each
// in the table of staged files from its creation: an interrupt removes
// them, and never comes between their renames.
#ifndef PLATFORM_STAGED_OUTPUTS_H
#define PLATFORM_STAGED_OUTPUTS_H

#include <string>
#include <vector>

namespace platform {

class StagedOutputs {
  public:
    StagedOutputs() = default;
    // Those not put in place are removed.
    ~StagedOutputs();
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // A new file beside finalPath, open for writing; its descriptor, which
    // the caller closes, or -1 (errno tells why).
    int Create(const std::string& finalPath);
    // Renames every file into place, in the order made; false (errno tells
    // why) when one could not be, those not yet in place then removed. The
    // last one made is the run's result, the others lie beside it (as the
    // table of staged files notes them).
    bool PutInPlace();

  private:
    struct Output {
        std::string temporary;
        std::string final;
        int slot;
    };
    void RemoveFrom(size_t first);

    std::vector<Output> outputs_;
};

}  // namespace platform

#endif  // PLATFORM_STAGED_OUTPUTS_H
