# Case: another program's text pastes in, Cyrillic typing reaches other programs through the clipboard, and it saves.
e2e_start_session

# The clipboard is empty when the view first gets the focus, so Paste works only because the
# view looks at the clipboard again when it regains the focus.
e2e_start_editor
e2e_offer_clip 'мир'
e2e_focus_elsewhere
e2e_key shift+Insert

e2e_key Home alt+c
e2e_type privet
e2e_key shift+Home ctrl+Insert
# Another program reads UTF-8 Russian, and can still ask for the raw Windows-1251 bytes.
check_eq "Cyrillic typing copied as UTF-8 text" "$(printf 'привет' | e2e_hex)" "$(e2e_wait_clip 'привет')"
check_eq "ASCII-mode copy offers the Windows-1251 bytes" "ef f0 e8 e2 e5 f2" \
    "$(e2e_clip 'text/plain;charset=windows-1251' | e2e_hex)"

# The pasted UTF-8 text was turned into Windows-1251 (ASCII mode) after the typed word.
e2e_key Home shift+End ctrl+Insert
check_eq "another program's text pasted after a focus change" "$(printf 'приветмир' | e2e_hex)" \
    "$(e2e_wait_clip 'приветмир')"

e2e_key ctrl+s
e2e_save_as_dialog "$E2E_TMP/typed.txt"
check_eq "title after saving" "typed.txt - Vestrum" "$(e2e_wait_title 'typed.txt - Vestrum')"
check_eq "saved bytes (Windows-1251)" "ef f0 e8 e2 e5 f2 ec e8 f0" \
    "$(e2e_wait_file_hex "$E2E_TMP/typed.txt" 'ef f0 e8 e2 e5 f2 ec e8 f0')"

# In Unicode mode the copy is the same text for other programs.
e2e_key alt+u End shift+Left shift+Left shift+Left ctrl+Insert
check_eq "Unicode-mode copy as UTF-8 text" "$(printf 'мир' | e2e_hex)" "$(e2e_wait_clip 'мир')"
