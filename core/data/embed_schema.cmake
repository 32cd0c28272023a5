# Writes the schema SQL files into one C++ source as raw string literals.
# Called with -DIN_DIR=<schema folder> -DOUT=<generated .cpp>.
set(_out "// Generated from core/data/schema/*.sql; do not edit.\nnamespace data::schema_text {\n")
foreach(_pair "panel;kPanel" "media;kMedia" "video_client;kVideoClient")
  list(GET _pair 0 _file)
  list(GET _pair 1 _name)
  file(READ ${IN_DIR}/${_file}.sql _sql)
  string(APPEND _out "extern const char ${_name}[] = R\"SQL(${_sql})SQL\";\n")
endforeach()
string(APPEND _out "}  // namespace data::schema_text\n")
file(WRITE ${OUT}.tmp "${_out}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
