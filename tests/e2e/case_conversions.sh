# Case: text typed with the wrong layout or in the wrong mode is mended in the real window, by its key and by the Edit menu, and Undo gives it back.
e2e_start_session
hex() { printf '%s' "$1" | e2e_hex; }

# The whole text as another program reads it after Select All and Copy.
copied_text() {
    e2e_key alt+a ctrl+Insert
    e2e_wait_clip "$1"
}

# A first run is in Latin mode: "ghbdtn" is "привет" typed with the US layout.
e2e_start_editor
e2e_type ghbdtn
e2e_key alt+k
check_eq "Alt+K mends the layout of the word typed" "$(hex 'привет')" "$(copied_text 'привет')"

# The Edit menu's item, by its mnemonic, mends the word before the caret.
e2e_key End
e2e_type ' vbh'
e2e_key alt+e
sleep 0.5
e2e_key k
check_eq "Fix Keyboard Layout from the Edit menu" "$(hex 'привет мир')" "$(copied_text 'привет мир')"

# One Undo gives back exactly what was typed; Alt+R converts the Latin word to Cyrillic.
e2e_key ctrl+z
check_eq "Undo gives the typed word back" "$(hex 'привет vbh')" "$(copied_text 'привет vbh')"
e2e_key End
e2e_type ' Mir'
e2e_key alt+r
check_eq "Alt+R converts the word to Cyrillic" "$(hex 'привет vbh Мир')" "$(copied_text 'привет vbh Мир')"
