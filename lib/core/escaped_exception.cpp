/*
 * Sorts the exception being handled into the last-error state by rethrowing it and catching it by
 * type.
 */
#include "core/escaped_exception.h"

#include "core/last_error.h"
#include "core/misuse.h"

#include <exception>
#include <new>

namespace fenplot::core {

void record_escaped_exception() noexcept {
    try {
        // With no exception being handled, this bare throw would call std::terminate.
        throw;
    } catch (const GraphChanged&) {
    } catch (const std::bad_alloc&) {
        RecordHeapShortage();
    } catch (const std::exception& error) {
        RecordError(internal_failure_code, error.what());
    } catch (...) {
        RecordError(internal_failure_code, "internal failure");
    }
}

} // namespace fenplot::core
