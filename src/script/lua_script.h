#pragma once
// The Lua script holder: a complete chunk that defines the global function
// drav_script( context ), compiled once when the script is made and run in a Lua
// state of its own for every evaluation.

#include <cstddef>
#include <cstdint>
#include <string>

#include <lua.hpp>

#include "script/compiled_chunk.h"
#include "script/script.h"
#include "script/script_limits.h"

namespace DRAVCommon {
class CDataFileReader;
}

namespace DRAV {

// The special statistic of a trigger check: 0 locks, 1 traps, 2 diplomacy,
// 3 stealth, 4 observation; this value means no check.
constexpr std::int32_t kTriggerNoSpecialStat = 5;

class CLuaScript : public CScript {
public:
    // Every constructor compiles the script: one that does not compile is code 1
    // with Lua's words, naming the script's origin.

    // The body of a "lua" element: every word up to the element's end, read as the
    // words joined on one line (lua_body.h). The caller has opened the element and
    // closes it afterwards. `origin` names where it stands (the reader's file and
    // the element) in every error it raises, with the file's line where Lua names one.
    CLuaScript(DRAVCommon::CDataFileReader& reader, std::string origin);

    // Sets `tag` when run.
    explicit CLuaScript(const std::string& tag);

    // The trigger of an object: once `tag` is set it does nothing; otherwise, when
    // `statistic` is not kTriggerNoSpecialStat and the party fails that check
    // against `number`, nothing this time; else it shows `text` in a box titled
    // `title` and sets `tag`. Code 2 for a statistic outside 0 to 5.
    // `origin` as for a read script.
    CLuaScript(const std::string& tag, std::int32_t statistic, std::int32_t number, const std::string& title,
               const std::string& text, std::string origin = "");

    std::int32_t Eval(CEngine* engine, CScriptContext& context) const override;
    const std::string& GetSource() const override { return m_source; }
    const std::string& GetOrigin() const override { return m_origin; }

    // Defines the native functions of the current table (script_function.h) as
    // globals of `state`: the test-mode handlers when `testMode` is set.
    static void RegisterFunctions(lua_State* state, bool testMode);

    // The file's line of line `chunkLine` of the chunk; 0 when the script was not
    // read from a file or its lines could not be counted.
    std::uint32_t FileLine(std::uint32_t chunkLine) const;
    // "FILE:LINE" of line `chunkLine` of a read script's chunk, "FILE" where the
    // line is not known; "" for a script not read from a file.
    std::string Where(std::uint32_t chunkLine) const;

private:
    struct Text {
        std::string source;
        // The file's lines of a read script (CLuaBody).
        std::uint32_t firstLine = 0, lastLine = 0;
        std::size_t fileLength = 0;  // of the origin's file, for a read script
    };
    // Keeps `text` as the script's source and compiles it.
    CLuaScript(Text text, std::string origin);

    static Text BodyText(DRAVCommon::CDataFileReader& reader);
    // `origin` as a read script keeps it: the reader's `file` first.
    static std::string ReadOrigin(const std::string& file, std::string origin);
    static Text SetTagText(const std::string& tag);
    static Text TriggerText(const std::string& tag, std::int32_t statistic, std::int32_t number,
                            const std::string& title, const std::string& text);
    CCompiledChunk Compile() const;

    // Lua's chunk name, and the text that starts its error messages.
    const char* ChunkName() const;
    // `what` as the caller of Eval reads it: "FILE:LINE: what (element)" for a read
    // script, the line the file's line of `chunkLine` (none for 0), or with the
    // origin in front for another.
    std::string Told(std::string what, std::uint32_t chunkLine = 0) const;
    // Lua's `message` of this chunk, "lua:N: what", as Told words it; with
    // `compiling`, the parts Lua says of the function around the body are said of
    // the element instead. Without a line, `defaultLine` stands for it.
    std::string FromLua(const std::string& message, bool compiling, std::uint32_t defaultLine = 0) const;
    void CheckStep(lua_State* state, int status, const CEvalRecord& record) const;

    std::string m_source;
    // Of a read script, the file the reader named and the element that holds the
    // script: "FILE (element)", its first m_fileLength bytes the file's name.
    std::string m_origin;
    std::size_t m_fileLength = 0;
    std::uint32_t m_firstLine = 0, m_lastLine = 0;
    std::uint32_t m_closingChunkLine = 0;  // the chunk's last, where its closing "end" stands
    CCompiledChunk m_chunk;
};

// The context of the evaluation running in `state`: the only one its native
// functions accept. Null outside an evaluation.
CScriptContext* RunningContext(lua_State* state);

}  // namespace DRAV
