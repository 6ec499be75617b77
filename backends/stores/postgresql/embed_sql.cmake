# Writes the SQL file IN as a C++ header OUT holding it in one raw string
# literal named by NAME (run at build time, so an edited file is embedded
# again).
file(READ "${IN}" text)
file(WRITE "${OUT}" "// Generated at build time from ${IN}; edit that file.\nstatic const char ${NAME}[] = R\"zelsql(${text})zelsql\";\n")
