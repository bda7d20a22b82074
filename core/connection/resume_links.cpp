/*
 * Owns the single installed ResumeLinks, created as the plain base on first use.
 */
#include "core/connection/resume_links.h"

#include <utility>

namespace xq {
namespace {

std::unique_ptr<ResumeLinks>& Slot() {
  static std::unique_ptr<ResumeLinks> links = std::make_unique<ResumeLinks>();
  return links;
}

}  // namespace

void ResumeLinks::Install(std::unique_ptr<ResumeLinks> links) {
  // The slot never becomes empty, so Installed can dereference it unchecked.
  Slot() = links ? std::move(links) : std::make_unique<ResumeLinks>();
}

ResumeLinks& ResumeLinks::Installed() {
  return *Slot();
}

}  // namespace xq
