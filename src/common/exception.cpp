/*
 * Builds the engine's exception, passing message and reason through MessageText, and composes
 * what() on first use into a cached string.
 */
#include "common/exception.h"

#include "common/shown_text.h"

CDRAVException::CDRAVException(std::int32_t code, std::string message)
    : m_code(code), m_message(DRAVCommon::MessageText(message)) {}

CDRAVException::CDRAVException(std::int32_t code, std::string message, std::string reason)
    : m_code(code), m_message(DRAVCommon::MessageText(message)), m_reason(DRAVCommon::MessageText(reason)) {}

const char* CDRAVException::what() const noexcept {
    // Built once and then reused; a failed allocation falls back to a plain literal, as what() is
    // noexcept.
    if (m_what.empty()) {
        try {
            m_what = "Error " + std::to_string(m_code);
            if (!m_message.empty()) m_what += ": " + m_message;
        } catch (...) {
            return "Error";
        }
    }
    return m_what.c_str();
}
