# Generates a C++ source that holds the SQL scripts of db/ (schema and demo data), so the program can
# create a database without the source tree. Run with -DSRC=<source dir> -DOUT=<file>.
file(GLOB schema RELATIVE ${SRC}/db ${SRC}/db/schema/*.sql)
file(GLOB demo RELATIVE ${SRC}/db ${SRC}/db/demo/*.sql)
list(SORT schema)
list(SORT demo)
set(body "// Generated from db/*.sql by the build; do not edit.\n#include \"data/embedded_sql.h\"\n\nnamespace korval {\n\nconst std::vector<EmbeddedScript>& embedded_scripts() {\n    static const std::vector<EmbeddedScript> scripts = {\n")
foreach(f IN LISTS schema demo)
  file(READ ${SRC}/db/${f} content HEX)
  string(LENGTH "${content}" len)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${content}")
  # Split the literal in pieces so no compiler limit is met.
  string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){2000})" "\\1\"\n\"" escaped "${escaped}")
  math(EXPR bytes "${len} / 2")
  string(APPEND body "        {\"${f}\", std::string(\"${escaped}\", ${bytes})},\n")
endforeach()
string(APPEND body "    };\n    return scripts;\n}\n\n} // namespace korval\n")
file(WRITE ${OUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
